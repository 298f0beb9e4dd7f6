# The HTML parser of the page compiler: installed on Linux, compiled from its source for Windows.
if(WIN32)
    orvane_fetch(gumbo)
    file(GLOB gumbo_sources "${gumbo_SOURCE_DIR}/src/*.c")
    orvane_third_party(gumbo SOURCES ${gumbo_sources} INCLUDES "${gumbo_SOURCE_DIR}/src")
else()
    # The archive rather than the shared library, so that ofbs starts fast.
    find_library(GUMBO_LIBRARY NAMES libgumbo.a gumbo REQUIRED)
    add_library(gumbo INTERFACE)
    target_link_libraries(gumbo INTERFACE "${GUMBO_LIBRARY}")
endif()
