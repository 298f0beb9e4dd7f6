// Finds the video-player module beside the plug-in and keeps its entry points in one process-wide table.
// Host thread only.
#pragma once

#include "common/public/dllmgr.h"
#include "core/html/media/VideoModule.h"

namespace orvane {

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
