// What a host that serves no assets of its own and keeps no script records answers: shared by orvane-host
// and the loader that drives the plug-in under Windows.
#pragma once

#include <algorithm>
#include <new>

#include "orvane/host_callbacks.h"

namespace host {

// Memory from the host's heap, every URL left to the engine's own loaders, script states unrecorded.
inline void add_quiet_callbacks(OvHostCallbacks& callbacks) {
    callbacks.host_alloc = [](uint32_t size) { return operator new(size); };
    callbacks.host_free = [](void* block) { operator delete(block); };
    // A game would serve its packed assets here.
    callbacks.request_load = [](uint32_t, uint32_t, uint32_t, const char*) { return false; };
    callbacks.load_file = [](uint32_t, const char*, OvHostBuffer*) { return 0; };
    callbacks.unload_file = [](uint32_t, const char*, int32_t, OvHostBuffer*) {};
    callbacks.script_created = [](uint32_t) {};
    callbacks.script_destroyed = [](uint32_t) {};
}

// The label of a log level in the hosts' output, which the page runner reads.
inline const char* log_label(int32_t level) {
    constexpr const char* kLabels[] = {"info", "debug", "warning", "error"};
    return kLabels[std::clamp<int32_t>(level, OV_LOG_INFO, OV_LOG_ERROR)];
}

}  // namespace host
