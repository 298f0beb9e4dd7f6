// What the media elements need of the video-player module: its table of entries, found and kept by the
// module loader above them (core/loadlib). Host thread only.
#pragma once

#include <orvane/video_module.h>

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

// The table, or null when there is no usable module. The first call looks for the library.
VideoModuleTable* video_module();

}  // namespace orvane
