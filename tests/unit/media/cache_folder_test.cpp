// clearCacheFolder deletes on a page's word, so only a single folder right below the writable path may go.
#include <gmock/gmock.h>

#include <filesystem>

#include "core/helper/services/Container.h"
#include "core/html/media/H5ElementVideo.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

namespace fs = std::filesystem;

class CacheFolder : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("orvane_cache_" + std::to_string(::getpid()));
        fs::create_directories(root / "writable/cache/inner");
        fs::create_directories(root / "outside");
        fs::create_symlink(root / "outside", root / "writable/link");
        Container::setWriteablePath((root / "writable").string());
    }
    void TearDown() override {
        // The writable path is static state, so it is reset before the folder it names disappears.
        Container::setWriteablePath("");
        fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(CacheFolder, OnlyOneFolderNameIsTaken) {
    using namespace std::string_literals;
    // The std::string literals keep the embedded zero byte. As a C string the last name would end
    // at "cache", a folder that exists and may be deleted.
    for (const std::string& name :
         {""s, "."s, ".."s, "cache/inner"s, "../outside"s, "..\\outside"s, "cache\0x"s}) {
        EXPECT_FALSE(H5ElementVideo::clear_cache_folder(name)) << name;
    }
    EXPECT_TRUE(fs::exists(root / "writable/cache/inner"));

    EXPECT_TRUE(H5ElementVideo::clear_cache_folder("cache"));
    EXPECT_FALSE(fs::exists(root / "writable/cache"));
    EXPECT_TRUE(fs::exists(root / "writable"));
}

TEST_F(CacheFolder, ALinkGoesAndWhatItPointsToStays) {
    fs::create_directories(root / "outside/kept");
    EXPECT_TRUE(H5ElementVideo::clear_cache_folder("link"));
    // symlink_status looks at the link itself. A plain exists on the path would follow it, and a
    // link left dangling would pass for a deleted one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "writable/link")));
    EXPECT_TRUE(fs::exists(root / "outside/kept"));
}

// The folder that a start caches into is named by the page too: a name that is refused leaves the default.
TEST(CacheFolderSetting, AStartCreatesOnlyAFolderRightBelow) {
    RecordingHost host;
    TestWindow& window = host.show("<body></body>");
    const fs::path writable = host.writable_path;
    const auto start_with = [&](const std::string& name) {
        window.eval(
            "var v = document.createElement('video'); document.body.appendChild(v); v.enableCache = true;"
            "v.cacheFolder = '" +
            name +
            "'; v.src = 'missing.mp4'; v.play(); v.stop();"
            "document.body.removeChild(v);");
    };
    // The doubled escape leaves two backslashes in the script, which its string literal turns into
    // one in the name.
    for (const char* refused : {"../orvane_escape/made", "..", "made/deeper", "..\\\\orvane_escape"}) {
        start_with(refused);
        EXPECT_TRUE(fs::is_directory(writable / "orvane_video")) << refused;
        // Removing the default folder makes the next refused name prove anew that the start
        // creates it.
        fs::remove(writable / "orvane_video");
    }
    EXPECT_FALSE(fs::exists(writable.parent_path() / "orvane_escape"));
    EXPECT_FALSE(fs::exists(writable / "made"));
    start_with("mine");
    EXPECT_TRUE(fs::is_directory(writable / "mine"));
}

}  // namespace
}  // namespace orvane::test
