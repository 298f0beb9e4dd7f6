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

    # The toolchain sees no header of the build machine, so stb's folder alone is shown to it.
    set(stb_include "${PROJECT_BINARY_DIR}/stb-include")
    file(MAKE_DIRECTORY "${stb_include}")
    file(CREATE_LINK /usr/include/stb "${stb_include}/stb" SYMBOLIC)
    add_library(stb INTERFACE)
    target_include_directories(stb SYSTEM INTERFACE "${stb_include}")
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
