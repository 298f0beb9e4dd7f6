orvane_fetch(nanovg)
orvane_third_party(nanovg SOURCES "${nanovg_SOURCE_DIR}/src/nanovg.c" INCLUDES "${nanovg_SOURCE_DIR}/src")
# stb_image is built elsewhere in the engine; fontstash brings stb_truetype.
target_compile_definitions(nanovg PRIVATE NVG_NO_STB)
target_include_directories(nanovg PRIVATE /usr/include/stb)
