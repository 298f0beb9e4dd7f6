// Finds the video-player module beside the plug-in and keeps its entry points in one process-wide table.
// Host thread only.
#pragma once

#include <orvane/video_module.h>

#include "common/public/dllmgr.h"
#include "common/public/km_alloc.h"

namespace orvane {

// The module's entries in their fixed order; a null entry is one that the library does not export.
struct VideoModuleTable : TrackedAllocation {
    decltype(&h5_video_init) init;
    decltype(&h5_video_init2) init2;
    decltype(&h5_video_set_log_level) set_log_level;
    decltype(&h5_video_set_option) set_option;
    decltype(&h5_video_play) play;
    decltype(&h5_video_update) update;
    decltype(&h5_video_pause) pause;
    decltype(&h5_video_resume) resume;
    decltype(&h5_video_seek) seek;
    decltype(&h5_video_stop) stop;
    decltype(&h5_video_get_duration) get_duration;
    decltype(&h5_video_get_position) get_position;
    decltype(&h5_video_set_rate) set_rate;
    decltype(&h5_video_destroy) destroy;
    decltype(&h5_video_max_count) max_count;
    decltype(&h5_video_set_volume) set_volume;
    decltype(&h5_video_hardware_decodec) hardware_decodec;
    decltype(&h5_video_get_version) get_version;
    decltype(&h5_video_set_file_delegate) set_file_delegate;
    decltype(&h5_video_set_autoplay) set_autoplay;
    decltype(&h5_video_enable_cache) enable_cache;    // optional
    decltype(&h5_video_set_stop_asyn) set_stop_asyn;  // optional
    decltype(&h5_video_play_with_tag) play_with_tag;  // needed when get_unuse_tag is there
    decltype(&h5_video_get_unuse_tag) get_unuse_tag;  // optional
};

class OvVideoLoader {
public:
    // The table, or null when there is no usable module. Looks for the library on the first call.
    static VideoModuleTable* getInstance();
    // At shutdown: the module lets go of the file delegate. The library itself stays loaded.
    static void destroy_instance();

    // Resolves the entries of a loaded library. Null when one that the elements call without testing it is
    // missing: such a library is treated as no module at all.
    static VideoModuleTable* resolve(DllHandle library);
    // The first entry that a usable module must have and `table` lacks, or null when it lacks none.
    static const char* find_missing_entry(const VideoModuleTable& table);

private:
    static void getCurrentModulePath();
};

}  // namespace orvane
