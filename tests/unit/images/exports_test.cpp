#include <gtest/gtest.h>

#include <string>
#include <typeinfo>

#include "platform/library.h"

namespace orvane::test {
namespace {

using namespace std::string_literals;

TEST(Exports, HostsReachTheImageLibrariesThroughThePlugIn) {
    LibraryError error;
    const ModuleHandle library = open_library(ORVANE_LIBRARY, error);
    ASSERT_TRUE(library) << error.reason;
    // The C++ names spell size_t as the system's ABI has it: unsigned long on Linux, unsigned long long on
    // Windows.
    const std::string size = typeid(size_t).name();
    for (const std::string& name : {
#if ORVANE_KTX2
             "ktxTexture_CreateFromMemory"s, "ktxTexture2_Create"s, "ktxTexture2_TranscodeBasis"s,
                 "ktxHashList_Create"s, "ktxHashList_FindValue"s,
#endif
                 "_ZNK7rlottie9Animation10totalFrameEv"s, "_ZN7rlottie9AnimationD1Ev"s,
                 "_ZN7rlottie7SurfaceC1EPj" + size + size + size,
                 "_ZN7rlottie23configureModelCacheSizeE" + size, "lottie_image_load"s,
                 "lottie_image_load_from_data"s, "lottie_image_free"s
         }) {
        EXPECT_TRUE(find_library_symbol(library, name.c_str())) << name;
    }
}

}  // namespace
}  // namespace orvane::test
