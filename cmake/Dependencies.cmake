# Third-party code: fetched into the ignored .deps/ folder, patched, and built from there.

set(ORVANE_DEPS_DIR "${PROJECT_SOURCE_DIR}/deps")

# orvane_fetch(<name> [<advice on failure>])
# Makes the source named in deps/sources.txt available and sets <name>_SOURCE_DIR.
function(orvane_fetch name)
    execute_process(COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-source" ${name} RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "Could not fetch the source of ${name}. ${ARGN}")
    endif()
    file(GLOB patch CONFIGURE_DEPENDS "${ORVANE_DEPS_DIR}/patches/${name}.patch")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVANE_DEPS_DIR}/sources.txt" ${patch})
    set(${name}_SOURCE_DIR "${PROJECT_SOURCE_DIR}/.deps/src/${name}" PARENT_SCOPE)
endfunction()

# orvane_third_party(<target> SOURCES <file>... INCLUDES <dir>...)
# A static library of foreign code: always optimised, never held to our warnings.
function(orvane_third_party target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;INCLUDES")
    add_library(${target} STATIC ${arg_SOURCES})
    target_include_directories(${target} SYSTEM PUBLIC ${arg_INCLUDES})
    target_compile_options(${target} PRIVATE -w -ffunction-sections -fdata-sections)
    if(ORVANE_SANITIZE)
        target_compile_options(${target} PRIVATE -O1 -fno-sanitize=undefined,float-cast-overflow)
    endif()
endfunction()

# orvane_show_build_machine_headers(<target> <folder>...)
# The toolchain sees no header of the build machine, so these folders of /usr/include alone are shown to it.
function(orvane_show_build_machine_headers target)
    set(shown "${PROJECT_BINARY_DIR}/build-machine-headers/${target}")
    file(MAKE_DIRECTORY "${shown}")
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK "/usr/include/${folder}" "${shown}/${folder}" SYMBOLIC)
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} SYSTEM INTERFACE "${shown}")
    else()
        target_include_directories(${target} SYSTEM PRIVATE "${shown}")
    endif()
endfunction()

# Every deps/<name>.cmake defines the targets of one dependency.
macro(orvane_include_dependencies)
    file(GLOB dependency_files CONFIGURE_DEPENDS "${ORVANE_DEPS_DIR}/*.cmake")
    foreach(dependency_file IN LISTS dependency_files)
        include("${dependency_file}")
    endforeach()
endmacro()
