orvane_fetch(quickjs)
set(quickjs_sources libregexp.c libunicode.c cutils.c libbf.c)
list(TRANSFORM quickjs_sources PREPEND "${quickjs_SOURCE_DIR}/quickjs/")
orvane_third_party(quickjs
    SOURCES ${quickjs_sources}
            "${ORVANE_DEPS_DIR}/quickjs/engine.c" "${ORVANE_DEPS_DIR}/quickjs/std_module.c"
    INCLUDES "${quickjs_SOURCE_DIR}/quickjs" "${ORVANE_DEPS_DIR}/quickjs")
target_compile_options(quickjs PRIVATE -fwrapv)
target_compile_definitions(quickjs PUBLIC CONFIG_BIGNUM PRIVATE _GNU_SOURCE CONFIG_VERSION="2024-01-13")
target_link_libraries(quickjs PUBLIC m Threads::Threads ${CMAKE_DL_LIBS})
# std.printf and std.sprintf format through the engine's system layer, which bears fields of any width.
add_library(quickjs_fields STATIC "${PROJECT_SOURCE_DIR}/src/platform/$<IF:$<BOOL:${WIN32}>,windows,posix>/fields.cpp")
target_include_directories(quickjs_fields PRIVATE "${PROJECT_SOURCE_DIR}/src")
target_link_libraries(quickjs PUBLIC quickjs_fields)
