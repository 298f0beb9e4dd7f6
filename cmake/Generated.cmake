# Headers that the build writes: FlatBuffers accessors, and built-in pages, scripts and images.

find_program(ORVANE_FLATC flatc REQUIRED)

# orvane_schema(<target> <file>.fbs [<flatc option>...])
# Whoever links <target> can include "schemas/<file>_generated.h".
function(orvane_schema target schema)
    cmake_path(GET schema STEM stem)
    cmake_path(ABSOLUTE_PATH schema)
    set(header "${ORVANE_GENERATED_DIR}/schemas/${stem}_generated.h")
    add_custom_command(OUTPUT "${header}" DEPENDS "${schema}" VERBATIM
        COMMAND "${ORVANE_FLATC}" --cpp --scoped-enums ${ARGN} -o "${ORVANE_GENERATED_DIR}/schemas" "${schema}")
    add_library(${target} INTERFACE "${header}")
    target_include_directories(${target} INTERFACE "${ORVANE_GENERATED_DIR}")
    if(CMAKE_CROSSCOMPILING)
        orvane_show_build_machine_headers(${target} flatbuffers)
    endif()
endfunction()

# orvane_embed(<target> <constant> <file>)
# Lets <target> include "embedded/<file name>.h", which defines `orvane::<constant>` as a string_view.
# A .html file is compiled to a document, a .js file to a script buffer and a .mjs file to a module
# buffer ("ORV2", then the container); any other file is taken as it is.
function(orvane_embed target constant file)
    cmake_path(GET file FILENAME name)
    cmake_path(ABSOLUTE_PATH file)
    set(header "${ORVANE_GENERATED_DIR}/embedded/${name}.h")
    set(script "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake")
    add_custom_command(OUTPUT "${header}" DEPENDS "${file}" "${script}" ofbs VERBATIM
        COMMAND "${CMAKE_COMMAND}" "-DOFBS=$<TARGET_FILE:ofbs>" "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
                "-DSOURCE=${file}" "-DHEADER=${header}" "-DCONSTANT=${constant}" -P "${script}")
    target_sources(${target} PRIVATE "${header}")
endfunction()
