# The system's libcurl, and wslay for WebSocket framing.
find_package(CURL REQUIRED)
find_library(WSLAY_LIBRARY wslay REQUIRED)

add_library(curl_and_wslay INTERFACE)
target_link_libraries(curl_and_wslay INTERFACE CURL::libcurl "${WSLAY_LIBRARY}")
