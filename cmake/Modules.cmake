# How a folder of engine code joins the library.

option(ORVANE_UNITY "Compile each folder as one translation unit" ON)

set(ORVANE_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")

# What every folder of the engine, and every test, compiles against.
add_library(orvane_base INTERFACE)
target_include_directories(orvane_base INTERFACE
    "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/include" "${ORVANE_GENERATED_DIR}")
target_link_libraries(orvane_base INTERFACE orvane_warnings quickjs Threads::Threads ${CMAKE_DL_LIBS})

# The engine as an archive, for tests that reach inside it.
file(CONFIGURE OUTPUT "${ORVANE_GENERATED_DIR}/empty.cpp" CONTENT "")
add_library(orvane_engine STATIC "${ORVANE_GENERATED_DIR}/empty.cpp")
set_target_properties(orvane_engine PROPERTIES LINKER_LANGUAGE CXX)
target_link_libraries(orvane_engine PUBLIC orvane_base)

# orvane_add_subdirectories([<folder>])
# Adds every subfolder that has a CMakeLists.txt.
function(orvane_add_subdirectories)
    cmake_path(APPEND CMAKE_CURRENT_SOURCE_DIR ${ARGN} OUTPUT_VARIABLE parent)
    file(GLOB lists CONFIGURE_DEPENDS "${parent}/*/CMakeLists.txt")
    foreach(list IN LISTS lists)
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory("${folder}")
    endforeach()
endfunction()

# orvane_compile_as_one(<target>)
function(orvane_compile_as_one target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ${ORVANE_UNITY} UNITY_BUILD_BATCH_SIZE 0)
endfunction()

# orvane_module(<name> [SOURCES <more files>...] [LIBRARIES <target>...] [NO_SUBDIRECTORIES])
# Compiles the current folder's *.cpp as the object library orvane_<name>, then adds its subfolders.
function(orvane_module name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "NO_SUBDIRECTORIES" "" "SOURCES;LIBRARIES")
    file(GLOB sources CONFIGURE_DEPENDS *.cpp)
    if(sources OR arg_SOURCES)
        set(target orvane_${name})
        add_library(${target} OBJECT ${sources} ${arg_SOURCES})
        orvane_compile_as_one(${target})
        target_compile_definitions(${target} PRIVATE ORVANE_BUILDING_LIBRARY)
        target_link_libraries(${target} PRIVATE orvane_base ${arg_LIBRARIES})

        target_sources(orvane_engine PRIVATE $<TARGET_OBJECTS:${target}>)
        target_link_libraries(orvane_engine PUBLIC ${arg_LIBRARIES})
        set_property(GLOBAL APPEND PROPERTY ORVANE_MODULES ${target})
    endif()
    if(NOT arg_NO_SUBDIRECTORIES)
        orvane_add_subdirectories()
    endif()
endfunction()
