# Compiler and linker settings that hold for the whole tree.

set(ORVANE_SANITIZE "" CACHE STRING "Sanitizers to build with, as for -fsanitize=")
option(ORVANE_FUZZ "Build fuzz/ for libFuzzer, which needs clang; otherwise its targets only replay files" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_C_VISIBILITY_PRESET hidden)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# Whatever runs sits together: the library finds `ofbs` and its modules beside itself.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")

find_package(Threads REQUIRED)

if(WIN32)
    # Windows programs and libraries carry the compiler's run-time libraries, so that they import only what
    # the system ships.
    add_link_options(-static)
endif()

find_program(ORVANE_CCACHE ccache)
if(ORVANE_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER "${ORVANE_CCACHE}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${ORVANE_CCACHE}")
endif()

find_program(ORVANE_MOLD mold)
if(ORVANE_MOLD AND ORVANE_SANITIZE)
    add_link_options(-fuse-ld=mold)
endif()

if(ORVANE_SANITIZE)
    add_compile_options(-fsanitize=${ORVANE_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${ORVANE_SANITIZE})
    if(ORVANE_SANITIZE MATCHES "undefined")
        # The dynamic-type check doubles the compile time and finds little that "address" does not.
        add_compile_options(-fno-sanitize=vptr)
    endif()
endif()

if(ORVANE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "ORVANE_FUZZ needs clang, with its libFuzzer runtime.")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Our own code links this; third-party code does not.
add_library(orvane_warnings INTERFACE)
target_compile_options(orvane_warnings INTERFACE
    -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers
    # GCC 12 raises these inside the standard library's own string and vector code.
    $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-restrict -Wno-stringop-overread -Wno-maybe-uninitialized>)
