orvane_fetch(miniz)
orvane_third_party(miniz SOURCES "${miniz_SOURCE_DIR}/miniz/miniz.c" INCLUDES "${miniz_SOURCE_DIR}/miniz")
target_compile_definitions(miniz PUBLIC MINIZ_NO_STDIO MINIZ_NO_ARCHIVE_APIS MINIZ_NO_ZLIB_COMPATIBLE_NAMES)
