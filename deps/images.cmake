# The installed image libraries. stb is only headers.
find_package(PkgConfig REQUIRED)
pkg_check_modules(webp REQUIRED IMPORTED_TARGET GLOBAL libwebp)
pkg_check_modules(rlottie REQUIRED IMPORTED_TARGET GLOBAL rlottie)

find_library(ORVANE_ASTCENC astcenc REQUIRED)
add_library(astc_codec INTERFACE)
target_link_libraries(astc_codec INTERFACE "${ORVANE_ASTCENC}")
target_compile_definitions(astc_codec INTERFACE ASTCENC_DYNAMIC_LIBRARY)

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
