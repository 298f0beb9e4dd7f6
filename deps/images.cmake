# The image libraries: webp, rlottie, astcenc and the headers of stb. Linux has them installed; the Windows
# build compiles their sources.

if(WIN32)
    orvane_fetch(webp)
    file(GLOB webp_sources
        "${webp_SOURCE_DIR}/src/dec/*.c" "${webp_SOURCE_DIR}/src/dsp/*.c" "${webp_SOURCE_DIR}/src/utils/*.c")
    orvane_third_party(webp SOURCES ${webp_sources} INCLUDES "${webp_SOURCE_DIR}" "${webp_SOURCE_DIR}/src")

    orvane_fetch(astcenc)
    file(GLOB astcenc_sources "${astcenc_SOURCE_DIR}/astcenc/*.cpp")
    orvane_third_party(astc_codec SOURCES ${astcenc_sources} INCLUDES "${astcenc_SOURCE_DIR}/astcenc")

    # rlottie reads the pictures inside animations with stb_image, built in and kept to itself, since the
    # engine's image decoder carries its own copy.
    orvane_fetch(rlottie)
    set(lottie_dir "${rlottie_SOURCE_DIR}/src")
    file(GLOB rlottie_sources "${lottie_dir}/lottie/*.cpp" "${lottie_dir}/vector/*.cpp"
        "${lottie_dir}/vector/freetype/*.cpp" "${lottie_dir}/vector/stb/*.cpp" "${lottie_dir}/binding/c/*.cpp")
    # Without its own threads: a pool of rlottie's would be joined by a static destructor while the library
    # unloads, which never returns on Windows. Its rasteriser then keeps one outline and stroker for the
    # whole process, so the engine renders one animation at a time (ORVANE_RLOTTIE_SINGLE_THREADED).
    set(lottie_generated "${PROJECT_BINARY_DIR}/rlottie-include")
    file(WRITE "${lottie_generated}/config.h" "#define LOTTIE_CACHE_SUPPORT\n")
    orvane_third_party(rlottie SOURCES ${rlottie_sources} INCLUDES "${rlottie_SOURCE_DIR}/inc")
    orvane_show_build_machine_headers(rlottie rapidjson stb)
    target_include_directories(rlottie PRIVATE "${lottie_generated}" "${lottie_dir}/lottie" "${lottie_dir}/vector"
        "${lottie_dir}/vector/freetype")
    # Its classes are exported from the plug-in, as on Linux.
    target_compile_definitions(rlottie PUBLIC LOT_BUILD PRIVATE ulong=unsigned INTERFACE ORVANE_RLOTTIE_SINGLE_THREADED)
    set_source_files_properties("${lottie_dir}/vector/stb/stb_image.cpp" PROPERTIES COMPILE_DEFINITIONS STB_IMAGE_STATIC)

    add_library(stb INTERFACE)
    orvane_show_build_machine_headers(stb stb)
else()
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(webp_package REQUIRED IMPORTED_TARGET GLOBAL libwebp)
    pkg_check_modules(rlottie_package REQUIRED IMPORTED_TARGET GLOBAL rlottie)
    add_library(webp INTERFACE)
    target_link_libraries(webp INTERFACE PkgConfig::webp_package)
    add_library(rlottie INTERFACE)
    target_link_libraries(rlottie INTERFACE PkgConfig::rlottie_package)

    find_library(ORVANE_ASTCENC astcenc REQUIRED)
    add_library(astc_codec INTERFACE)
    target_link_libraries(astc_codec INTERFACE "${ORVANE_ASTCENC}")
    target_compile_definitions(astc_codec INTERFACE ASTCENC_DYNAMIC_LIBRARY)

    add_library(stb INTERFACE)
endif()

# orvane_reexport_lottie_images(<library>)
# rlottie keeps lottie_image_* in a module of its own. Depending on that module lets hosts find the
# functions through <library>, as they find rlottie's classes.
function(orvane_reexport_lottie_images library)
    find_library(ORVANE_LOTTIE_IMAGE_MODULE image-loader.so PATH_SUFFIXES rlottie)
    if(ORVANE_LOTTIE_IMAGE_MODULE)
        target_link_libraries(${library} PRIVATE
            -Wl,--push-state,--no-as-needed "${ORVANE_LOTTIE_IMAGE_MODULE}" -Wl,--pop-state)
    endif()
endfunction()
