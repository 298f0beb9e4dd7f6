orvane_fetch(yoga)
# The patch holds hook points; what they call is in deps/yoga/.
file(GLOB_RECURSE yoga_sources "${yoga_SOURCE_DIR}/yoga/yoga/*.cpp")
orvane_third_party(yoga SOURCES ${yoga_sources} INCLUDES "${yoga_SOURCE_DIR}/yoga" "${ORVANE_DEPS_DIR}/yoga")
target_compile_options(yoga PRIVATE -include cstdint -fno-semantic-interposition)
# As one unit, yoga's many small accessors are inlined into its layout loop.
set_target_properties(yoga PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
