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

# Wine sets up its Windows installation on its first run and says so on the error output, where the words
# of ofbs count: it is set up once, before ofbs first runs under it.
set(ORVANE_WINE_READY "")
if(CMAKE_CROSSCOMPILING AND ORVANE_WINE)
    set(stamp "${PROJECT_BINARY_DIR}/wine-ready.stamp")
    add_custom_command(OUTPUT "${stamp}" VERBATIM
        COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
        COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}")
    add_custom_target(wine_ready DEPENDS "${stamp}")
    set(ORVANE_WINE_READY wine_ready)
endif()

# orvane_embed(<target> <constant> <file>)
# Lets <target> include "embedded/<file name>.h", which defines `orvane::<constant>` as a string_view.
# A .html file is compiled to a document, a .js file to a script buffer and a .mjs file to a module
# buffer ("ORV2", then the container); any other file is taken as it is.
function(orvane_embed target constant file)
    cmake_path(GET file FILENAME name)
    cmake_path(ABSOLUTE_PATH file)
    set(header "${ORVANE_GENERATED_DIR}/embedded/${name}.h")
    set(script "${PROJECT_SOURCE_DIR}/cmake/WriteEmbedded.cmake")
    add_custom_command(OUTPUT "${header}" DEPENDS "${file}" "${script}" ofbs ${ORVANE_WINE_READY} VERBATIM
        COMMAND "${CMAKE_COMMAND}" "-DOFBS=$<TARGET_FILE:ofbs>" "-DRUNNER=${CMAKE_CROSSCOMPILING_EMULATOR}"
                "-DSOURCE=${file}" "-DHEADER=${header}" "-DCONSTANT=${constant}" -P "${script}")
    target_sources(${target} PRIVATE "${header}")
endfunction()
