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
             "ktxTexture_CreateFromMemory", "ktxTexture2_TranscodeBasis", "ktxHashList_FindValue",
#endif
                 "_ZNK7rlottie9Animation10totalFrameEv", "lottie_image_load_from_data"
         }) {
        EXPECT_TRUE(find_library_symbol(library, name)) << name;
    }
}

}  // namespace
}  // namespace orvane::test
