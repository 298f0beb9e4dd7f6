#include <gtest/gtest.h>

#include "platform/library.h"

namespace orvane::test {
namespace {

TEST(Exports, HostsReachTheImageLibrariesThroughThePlugIn) {
    LibraryError error;
    const ModuleHandle library = open_library(ORVANE_LIBRARY, error);
    ASSERT_TRUE(library) << error.reason;
    for (const char* name : {
#if ORVANE_KTX2
             "ktxTexture_CreateFromMemory", "ktxTexture2_Create", "ktxTexture2_TranscodeBasis",
                 "ktxHashList_Create", "ktxHashList_FindValue",
#endif
                 "_ZNK7rlottie9Animation10totalFrameEv", "_ZN7rlottie9AnimationD1Ev",
                 "_ZN7rlottie7SurfaceC1EPjmmm", "_ZN7rlottie23configureModelCacheSizeEm", "lottie_image_load",
                 "lottie_image_load_from_data", "lottie_image_free"
         }) {
        EXPECT_TRUE(find_library_symbol(library, name)) << name;
    }
}

}  // namespace
}  // namespace orvane::test
