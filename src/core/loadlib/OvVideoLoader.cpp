/*
 * Looks for a video library in the folder of the running module and resolves its exports by name
 * into a table of function pointers. getInstance() starts the search and hands out the table, and
 * the outcome is kept in two globals: the table itself and a flag saying that the search is over.
 * The flag is also set when nothing usable was found, so a failed search is not repeated until
 * destroy_instance() resets it.
 */
#include "core/loadlib/OvVideoLoader.h"

#include <array>
#include <string>

#include "common/public/log.h"
#include "platform/paths.h"

namespace orvane {
namespace {

constexpr size_t kEntryCount = 24;
// entries_of() treats the table as a plain array of pointers, so it may hold nothing else. A new
// field fails here until the count is raised; its name must then go into the same position below,
// as a list that is too short would still compile and end in null names.
static_assert(sizeof(VideoModuleTable) == kEntryCount * sizeof(void*));

// In table order.
constexpr std::array<const char*, kEntryCount> kEntryNames = {
    "h5_video_init",
    "h5_video_init2",
    "h5_video_set_log_level",
    "h5_video_set_option",
    "h5_video_play",
    "h5_video_update",
    "h5_video_pause",
    "h5_video_resume",
    "h5_video_seek",
    "h5_video_stop",
    "h5_video_get_duration",
    "h5_video_get_position",
    "h5_video_set_rate",
    "h5_video_destroy",
    "h5_video_max_count",
    "h5_video_set_volume",
    "h5_video_hardware_decodec",
    "h5_video_get_version",
    "h5_video_set_file_delegate",
    "h5_video_set_autoplay",
    "h5_video_enable_cache",
    "h5_video_set_stop_asyn",
    "h5_video_play_with_tag",
    "h5_video_get_unuse_tag",
};

// The entries that the elements call without testing them first.
constexpr size_t kRequiredEntries[] = {0, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 18, 19};
constexpr size_t kPlayWithTag = 22, kGetUnuseTag = 23;

constexpr std::array<const char*, 2> kLibraryNames = {"OrvVideo.dll", "videoplayer.dll"};

VideoModuleTable* g_table = nullptr;
bool g_loaded = false;

void** entries_of(VideoModuleTable& table) {
    return reinterpret_cast<void**>(&table);
}

void* const* entries_of(const VideoModuleTable& table) {
    return reinterpret_cast<void* const*>(&table);
}

}  // namespace

VideoModuleTable* OvVideoLoader::getInstance() {
    getCurrentModulePath();
    return g_table;
}

void OvVideoLoader::destroy_instance() {
    if (g_table) {
        // Called without a test because this entry is among the required ones, so a table that
        // lacks it is not kept.
        g_table->set_file_delegate(nullptr, nullptr, nullptr, nullptr);
        delete std::exchange(g_table, nullptr);
    }
    g_loaded = false;
}

const char* OvVideoLoader::find_missing_entry(const VideoModuleTable& table) {
    void* const* entries = entries_of(table);
    for (const size_t index : kRequiredEntries) {
        if (!entries[index]) return kEntryNames[index];
    }
    // The two tag entries are optional, but the second is of use only with the first: a library
    // with neither, or with only h5_video_play_with_tag, passes, while one with only
    // h5_video_get_unuse_tag is refused.
    if (entries[kGetUnuseTag] && !entries[kPlayWithTag]) return kEntryNames[kPlayWithTag];
    return nullptr;
}

VideoModuleTable* OvVideoLoader::resolve(DllHandle library) {
    auto* table = new (TrackedAllocation::Site{OV_SITE}) VideoModuleTable{};
    void** entries = entries_of(*table);
    // An export that is not found leaves a null entry, which is what find_missing_entry() looks
    // for.
    for (size_t i = 0; i < kEntryCount; ++i) entries[i] = dllmgr::GetDllProcAddress(library, kEntryNames[i]);
    if (const char* missing = find_missing_entry(*table)) {
        log::warning("the video module does not export %s, so it is not used", missing);
        delete table;
        return nullptr;
    }
    return table;
}

void OvVideoLoader::getCurrentModulePath() {
    if (g_loaded) return;
    const std::string module_path = getModulePath();
    log::print(0, ELogChannel::Engine, ELogLevel::Debug, "getCurrentModulePath modulePath:%s",
               module_path.c_str());
    std::string prefix;
    if (!module_path.empty()) {
        size_t position = module_path.rfind('/');
        if (position == std::string::npos) position = module_path.rfind('\\');
        log::print(0, ELogChannel::Engine, ELogLevel::Debug, "getCurrentModulePath pos:%d",
                   position == std::string::npos ? -1 : static_cast<int>(position));
        // A bare file name is taken for a path that has not been worked out yet, so the next call tries
        // again.
        if (position == std::string::npos) return;
        // Keeps the separator: "C:/app/plug.dll" has its last one at 6, which gives "C:/app/". An
        // empty module path leaves the prefix empty, and the bare library names are tried.
        prefix = module_path.substr(0, position + 1);
    }

    DllHandle library;
    std::string tried;
    for (const char* name : kLibraryNames) {
        tried = prefix + name;
        library = dllmgr::LoadDllHandle(tried, false);
        // The first library that loads decides: if resolve() then refuses it, the other name is
        // not tried.
        if (library.handle) break;
    }
    log::print(0, ELogChannel::Engine, ELogLevel::Debug, "getCurrentModulePath videoPath:%s", tried.c_str());
    if (library.handle) g_table = resolve(library);
    g_loaded = true;
}

VideoModuleTable* video_module() {
    return OvVideoLoader::getInstance();
}

}  // namespace orvane
