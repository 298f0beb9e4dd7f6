orvane_fetch(quickjs)
set(quickjs_sources libregexp.c libunicode.c cutils.c libbf.c)
list(TRANSFORM quickjs_sources PREPEND "${quickjs_SOURCE_DIR}/quickjs/")
orvane_third_party(quickjs
    SOURCES ${quickjs_sources}
            "${ORVANE_DEPS_DIR}/quickjs/engine.c" "${ORVANE_DEPS_DIR}/quickjs/std_module.c"
    INCLUDES "${quickjs_SOURCE_DIR}/quickjs" "${ORVANE_DEPS_DIR}/quickjs")
# The std and os modules name files in UTF-8, through the system layer where the system reads another code page.
target_include_directories(quickjs PRIVATE "${PROJECT_SOURCE_DIR}/src")
if(WIN32)
    add_library(quickjs_files STATIC "${PROJECT_SOURCE_DIR}/src/platform/windows/c_files.cpp"
        "${PROJECT_SOURCE_DIR}/src/platform/utf.cpp")
    target_include_directories(quickjs_files PRIVATE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(quickjs_files PRIVATE orvane_warnings)
    target_link_libraries(quickjs PUBLIC quickjs_files)
endif()
target_compile_options(quickjs PRIVATE -fwrapv)
target_compile_definitions(quickjs PUBLIC CONFIG_BIGNUM PRIVATE _GNU_SOURCE CONFIG_VERSION="2024-01-13")
target_link_libraries(quickjs PUBLIC m Threads::Threads ${CMAKE_DL_LIBS})
# std.printf and std.sprintf format through the engine's system layer, which bears fields of any width.
add_library(quickjs_fields STATIC "${PROJECT_SOURCE_DIR}/src/platform/$<IF:$<BOOL:${WIN32}>,windows,posix>/fields.cpp")
if(WIN32)
    target_sources(quickjs_fields PRIVATE "${PROJECT_SOURCE_DIR}/src/platform/windows/directives.cpp")
endif()
target_include_directories(quickjs_fields PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(quickjs PUBLIC quickjs_fields)
