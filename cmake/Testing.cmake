# GoogleTest programs, one for each folder under tests/unit/.

enable_testing()
if(CMAKE_CROSSCOMPILING)
    # Debian's GoogleTest libraries are for the build machine; its sources are built for the target.
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    add_subdirectory(/usr/src/googletest "${PROJECT_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# orvane_unit_test(<area> [WHOLE_ENGINE] [SERVERS] [SOURCES <more files>...] [LIBRARIES <target>...]
#                  [DEPENDS <target>...])
# Builds the current folder's *.cpp as <area>_tests; ctest knows its cases as <area>.<Suite>.<Case>.
# WHOLE_ENGINE keeps the script classes that register themselves and that nothing else refers to.
# SERVERS: the tests meet the servers of tests/servers, which a program run under an emulator cannot
# start itself; there ctest starts them for each test.
# WINE_SKIPS <Suite.Case> <reason>...: cases that are left out under Wine, and listed as skipped with the reason.
function(orvane_unit_test area)
    cmake_parse_arguments(PARSE_ARGV 1 arg "WHOLE_ENGINE;SERVERS" "" "SOURCES;LIBRARIES;DEPENDS;WINE_SKIPS")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    set(target ${area}_tests)
    add_executable(${target} ${sources} ${arg_SOURCES})
    orvane_compile_as_one(${target})
    # Optimising test code costs more time than it saves.
    target_compile_options(${target} PRIVATE -O0)
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_compile_definitions(${target} PRIVATE ORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} orvane_engine GTest::gmock_main)
    if(arg_WHOLE_ENGINE)
        set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_orvane_engine WHOLE_ARCHIVE)
    endif()
    if(TARGET ofbs)
        add_dependencies(${target} ofbs)
    endif()
    if(arg_DEPENDS)
        add_dependencies(${target} ${arg_DEPENDS})
    endif()
    if(arg_SERVERS AND CMAKE_CROSSCOMPILING_EMULATOR)
        set_property(TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR "${Python3_EXECUTABLE}"
            "${PROJECT_SOURCE_DIR}/tests/support/with_servers.py" ${CMAKE_CROSSCOMPILING_EMULATOR})
    endif()
    set(filter "")
    if(CMAKE_CROSSCOMPILING_EMULATOR)
        list(APPEND filter PROPERTIES FIXTURES_REQUIRED wine)
    endif()
    if(CMAKE_CROSSCOMPILING_EMULATOR AND arg_WINE_SKIPS)
        set(skips ${arg_WINE_SKIPS})
        set(excluded "")
        while(skips)
            list(POP_FRONT skips case reason)
            list(APPEND excluded ${case})
            add_test(NAME ${area}.${case} COMMAND "${CMAKE_COMMAND}" -E echo "skipped under Wine: ${reason}")
            set_tests_properties(${area}.${case} PROPERTIES SKIP_REGULAR_EXPRESSION "skipped under Wine")
        endwhile()
        list(JOIN excluded ":" excluded)
        list(APPEND filter TEST_FILTER "-${excluded}")
    endif()
    gtest_discover_tests(${target} TEST_PREFIX "${area}." DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        NO_PRETTY_VALUES ${filter})
endfunction()
