option(ORVANE_KTX2 "Read KTX2 textures, with libktx and the Basis Universal transcoder" ON)
if(NOT ORVANE_KTX2)
    return()
endif()

# The package that carries these sources keeps moving, so what it holds has to be checked.
set(ktx_way_out "Configure with -DORVANE_KTX2=OFF to build without KTX2 textures.")
orvane_fetch(ktx "${ktx_way_out}")
set(ktx_dir "${ktx_SOURCE_DIR}/libktx")
set(basis_dir "${ktx_SOURCE_DIR}/basis_universal")
set(basis_transcoder "${basis_dir}/transcoder/basisu_transcoder.cpp")
foreach(needed "${ktx_dir}/include/ktx.h" "${ktx_dir}/lib/basis_transcode.cpp" "${basis_transcoder}")
    if(NOT EXISTS "${needed}")
        message(FATAL_ERROR "The fetched source lacks ${needed}. ${ktx_way_out}")
    endif()
endforeach()

if(WIN32)
    # Only zstd's decoder: libktx reads supercompressed textures and writes none.
    orvane_fetch(zstd)
    file(GLOB zstd_sources "${zstd_SOURCE_DIR}/lib/common/*.c" "${zstd_SOURCE_DIR}/lib/decompress/*.c")
    orvane_third_party(zstd SOURCES ${zstd_sources} INCLUDES "${zstd_SOURCE_DIR}/lib")
    target_compile_definitions(zstd PRIVATE ZSTD_DISABLE_ASM)
endif()

file(GLOB ktx_sources "${ktx_dir}/lib/*.c" "${ktx_dir}/lib/*.cpp" "${ktx_dir}/external/dfdutils/*.c")
orvane_third_party(ktx SOURCES ${ktx_sources} "${basis_transcoder}"
    INCLUDES "${ktx_dir}/include" "${ktx_dir}/other_include")
target_include_directories(ktx PRIVATE "${ktx_dir}/utils" "${ktx_dir}/lib" "${ktx_dir}/external" "${basis_dir}")
# NDEBUG: a corrupt file must fail to load, not trip an assertion.
target_compile_definitions(ktx PUBLIC KHRONOS_STATIC PRIVATE LIBKTX NDEBUG BASISD_SUPPORT_KTX2_ZSTD=0)
target_compile_options(ktx PRIVATE -fno-strict-aliasing)
target_link_libraries(ktx PRIVATE zstd)
# The plug-in exports libktx's functions.
set_target_properties(ktx PROPERTIES C_VISIBILITY_PRESET default CXX_VISIBILITY_PRESET default)
