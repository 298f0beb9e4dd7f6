# The image libraries: webp, rlottie, astcenc and the headers of stb. Linux has webp and astcenc installed;
# the Windows build compiles their sources. rlottie is compiled from its source on both.

if(WIN32)
    orvane_fetch(webp)
    file(GLOB webp_sources
        "${webp_SOURCE_DIR}/src/dec/*.c" "${webp_SOURCE_DIR}/src/dsp/*.c" "${webp_SOURCE_DIR}/src/utils/*.c")
    orvane_third_party(webp SOURCES ${webp_sources} INCLUDES "${webp_SOURCE_DIR}" "${webp_SOURCE_DIR}/src")

    orvane_fetch(astcenc)
    file(GLOB astcenc_sources "${astcenc_SOURCE_DIR}/astcenc/*.cpp")
    orvane_third_party(astc_codec SOURCES ${astcenc_sources} INCLUDES "${astcenc_SOURCE_DIR}/astcenc")

    add_library(stb INTERFACE)
    orvane_show_build_machine_headers(stb stb)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(webp_package REQUIRED IMPORTED_TARGET GLOBAL libwebp)
    add_library(webp INTERFACE)
    target_link_libraries(webp INTERFACE PkgConfig::webp_package)

    find_library(ORVANE_ASTCENC astcenc REQUIRED)
    add_library(astc_codec INTERFACE)
    target_link_libraries(astc_codec INTERFACE "${ORVANE_ASTCENC}")
    target_compile_definitions(astc_codec INTERFACE ASTCENC_DYNAMIC_LIBRARY)

    add_library(stb INTERFACE)
endif()

# rlottie reads the pictures inside animations with stb_image, built in and kept to itself, since the engine's
# image decoder carries its own copy.
orvane_fetch(rlottie)
set(lottie_dir "${rlottie_SOURCE_DIR}/src")
file(GLOB rlottie_sources "${lottie_dir}/lottie/*.cpp" "${lottie_dir}/vector/*.cpp"
    "${lottie_dir}/vector/freetype/*.cpp" "${lottie_dir}/vector/stb/*.cpp" "${lottie_dir}/binding/c/*.cpp")
# Without its own threads, so that a frame that never finishes holds only the engine's own thread, which
# nothing waits for: a pool of rlottie's would be joined by a static destructor at exit or while the library
# unloads, and that never returns while a frame spins. Its rasteriser then keeps one outline and stroker for
# the whole process, so the engine renders one animation at a time (ORVANE_RLOTTIE_SINGLE_THREADED).
set(lottie_generated "${PROJECT_BINARY_DIR}/rlottie-include")
file(WRITE "${lottie_generated}/config.h" "#define LOTTIE_CACHE_SUPPORT\n")
orvane_third_party(rlottie SOURCES ${rlottie_sources} INCLUDES "${rlottie_SOURCE_DIR}/inc")
target_include_directories(rlottie PRIVATE "${lottie_generated}" "${lottie_dir}/lottie" "${lottie_dir}/vector"
    "${lottie_dir}/vector/freetype")
# What it marks for export is exported from the plug-in: its classes, and its lottie_image_* functions that
# the plug-in links in; nothing else of it (src/unityplugin/exports.map). Its assertions, which a damaged file reaches, are built out in every
# build, as in a packaged one: the code after them handles the case.
target_compile_definitions(rlottie PUBLIC LOT_BUILD PRIVATE NDEBUG INTERFACE ORVANE_RLOTTIE_SINGLE_THREADED)
set_source_files_properties("${lottie_dir}/vector/stb/stb_image.cpp" PROPERTIES COMPILE_DEFINITIONS STB_IMAGE_STATIC)
if(WIN32)
    orvane_show_build_machine_headers(rlottie rapidjson stb)
    target_compile_definitions(rlottie PRIVATE ulong=unsigned)
else()
    target_compile_options(rlottie PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
endif()
