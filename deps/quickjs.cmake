orvane_fetch(quickjs)
set(quickjs_sources quickjs.c libregexp.c libunicode.c cutils.c libbf.c quickjs-libc.c)
list(TRANSFORM quickjs_sources PREPEND "${quickjs_SOURCE_DIR}/quickjs/")
orvane_third_party(quickjs
    SOURCES ${quickjs_sources}
    INCLUDES "${quickjs_SOURCE_DIR}/quickjs" "${ORVANE_DEPS_DIR}/quickjs")
target_compile_options(quickjs PRIVATE -fwrapv)
target_compile_definitions(quickjs PUBLIC CONFIG_BIGNUM PRIVATE _GNU_SOURCE CONFIG_VERSION="2024-01-13")
target_link_libraries(quickjs PUBLIC m Threads::Threads ${CMAKE_DL_LIBS})
