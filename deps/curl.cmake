# libcurl, and wslay for WebSocket framing: the system's on Linux; for Windows, both are compiled from their
# sources, and curl speaks TLS through the system's Schannel and unpacks gzip and deflate answers with a zlib
# of its own, linked in statically.
if(WIN32)
    orvane_fetch(zlib)
    file(GLOB zlib_sources "${zlib_SOURCE_DIR}/*.c")
    orvane_third_party(zlib SOURCES ${zlib_sources} INCLUDES "${zlib_SOURCE_DIR}")
    # curl exports its targets, so it is handed an imported one that stands for ours, and looks zlib up in
    # vain unless these answer first.
    add_library(ZLIB::ZLIB INTERFACE IMPORTED GLOBAL)
    target_link_libraries(ZLIB::ZLIB INTERFACE zlib)
    set(ZLIB_INCLUDE_DIR "${zlib_SOURCE_DIR}" CACHE PATH "" FORCE)
    set(ZLIB_LIBRARY zlib CACHE STRING "" FORCE)

    orvane_fetch(curl)
    set(curl_options
        BUILD_SHARED_LIBS=OFF BUILD_STATIC_LIBS=ON BUILD_CURL_EXE=OFF BUILD_TESTING=OFF BUILD_EXAMPLES=OFF
        BUILD_LIBCURL_DOCS=OFF BUILD_MISC_DOCS=OFF ENABLE_CURL_MANUAL=OFF CURL_DISABLE_INSTALL=ON
        PICKY_COMPILER=OFF ENABLE_UNICODE=ON CURL_USE_SCHANNEL=ON CURL_USE_LIBPSL=OFF CURL_USE_PKGCONFIG=OFF
        CURL_USE_LIBSSH2=OFF USE_NGHTTP2=OFF USE_LIBIDN2=OFF CURL_ZLIB=ON CURL_BROTLI=OFF CURL_ZSTD=OFF)
    foreach(option IN LISTS curl_options)
        string(REPLACE "=" ";" option "${option}")
        list(GET option 0 name)
        list(GET option 1 value)
        set(${name} ${value} CACHE BOOL "" FORCE)
    endforeach()
    add_subdirectory("${curl_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/curl" EXCLUDE_FROM_ALL SYSTEM)

    orvane_fetch(wslay)
    set(wslay_dir "${wslay_SOURCE_DIR}/lib")
    set(wslay_generated "${PROJECT_BINARY_DIR}/wslay-include")
    set(HAVE_WINSOCK2_H ON)
    configure_file("${wslay_dir}/config.h.in" "${wslay_generated}/config.h")
    set(PACKAGE_VERSION 1.1.1)
    configure_file("${wslay_dir}/includes/wslay/wslayver.h.in" "${wslay_generated}/wslay/wslayver.h")
    file(GLOB wslay_sources "${wslay_dir}/*.c")
    orvane_third_party(wslay SOURCES ${wslay_sources} INCLUDES "${wslay_dir}/includes" "${wslay_generated}")
    target_compile_definitions(wslay PRIVATE HAVE_CONFIG_H)
    target_link_libraries(wslay PUBLIC ws2_32)

    add_library(curl_and_wslay INTERFACE)
    target_link_libraries(curl_and_wslay INTERFACE CURL::libcurl_static wslay)
    return()
endif()

find_package(CURL REQUIRED)
find_library(WSLAY_LIBRARY wslay REQUIRED)

add_library(curl_and_wslay INTERFACE)
target_link_libraries(curl_and_wslay INTERFACE CURL::libcurl "${WSLAY_LIBRARY}")
