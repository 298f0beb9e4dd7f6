// The table of the video module's entries, as the loader fills it.
#include <gmock/gmock.h>

#include <cstddef>

#include "core/loadlib/OvVideoLoader.h"

namespace orvane::test {
namespace {

using testing::StrEq;

VideoModuleTable* load(const char* path) {
    const DllHandle library = dllmgr::LoadDllHandle(path, false);
    EXPECT_NE(library.handle, nullptr) << path;
    return OvVideoLoader::resolve(library);
}

TEST(VideoLoader, TheModuleGivesEveryEntry) {
    VideoModuleTable* table = load(VIDEO_MODULE);
    ASSERT_NE(table, nullptr);
    const auto* entries = reinterpret_cast<void* const*>(table);
    for (size_t i = 0; i < sizeof(VideoModuleTable) / sizeof(void*); ++i) EXPECT_NE(entries[i], nullptr) << i;
    EXPECT_EQ(OvVideoLoader::find_missing_entry(*table), nullptr);
    delete table;
}

// A library that lacks what the elements call without a test is no module at all; the optional entries may
// be missing, but a free tag is no use without the call that plays under it.
TEST(VideoLoader, AnEntryThatIsCalledUntestedMustBeThere) {
    VideoModuleTable* module = load(VIDEO_MODULE);
    ASSERT_NE(module, nullptr);
    const struct {
        size_t offset;
        const char* missing;
    } kCases[] = {
        {offsetof(VideoModuleTable, init), "h5_video_init"},
        {offsetof(VideoModuleTable, set_log_level), "h5_video_set_log_level"},
        {offsetof(VideoModuleTable, update), "h5_video_update"},
        {offsetof(VideoModuleTable, destroy), "h5_video_destroy"},
        {offsetof(VideoModuleTable, play_with_tag), "h5_video_play_with_tag"},
        {offsetof(VideoModuleTable, set_file_delegate), "h5_video_set_file_delegate"},
    };
    for (const auto& row : kCases) {
        VideoModuleTable table = *module;
        *reinterpret_cast<void**>(reinterpret_cast<char*>(&table) + row.offset) = nullptr;
        EXPECT_THAT(OvVideoLoader::find_missing_entry(table), StrEq(row.missing));
    }

    VideoModuleTable without_tags = *module;
    without_tags.get_unuse_tag = nullptr;
    without_tags.play_with_tag = nullptr;
    without_tags.enable_cache = nullptr;
    without_tags.set_stop_asyn = nullptr;
    without_tags.init2 = nullptr;
    EXPECT_EQ(OvVideoLoader::find_missing_entry(without_tags), nullptr);
    delete module;
}

TEST(VideoLoader, ALibraryWithoutEntriesIsRefused) {
    EXPECT_EQ(load(NO_ENTRIES), nullptr);
}

}  // namespace
}  // namespace orvane::test
