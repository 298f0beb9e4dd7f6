// Memory, loading, the log and frames.
#include <algorithm>
#include <cstdlib>

#include "Host.h"

namespace host {

void add_core_callbacks(OvHostCallbacks& callbacks) {
    callbacks.host_alloc = [](uint32_t size) { return operator new(size); };
    callbacks.host_free = [](void* block) { operator delete(block); };

    // A game would serve its packed assets here. Declining leaves every URL to the engine's own loaders.
    callbacks.request_load = [](uint32_t, uint32_t, uint32_t, const char*) { return false; };
    callbacks.load_file = [](uint32_t, const char*, OvHostBuffer*) { return 0; };
    callbacks.unload_file = [](uint32_t, const char*, int32_t, OvHostBuffer*) {};

    callbacks.log_message = [](int32_t, int32_t level, const char* text) {
        constexpr const char* kLevels[] = {"info", "debug", "warning", "error"};
        Host::current().print(kLevels[std::clamp<int32_t>(level, OV_LOG_INFO, OV_LOG_ERROR)], text);
    };
    callbacks.script_error = [](uint32_t, uint32_t, const char*) { Host::current().failed = true; };
    callbacks.script_created = [](uint32_t) {};
    callbacks.script_destroyed = [](uint32_t) {};
    callbacks.page_loaded = [](uint32_t window_id, const char* url, int32_t code) {
        Host& host = Host::current();
        host.window(window_id).loaded = true;
        host.frames_since_submission = 0;
        if (code == 0) return;
        host.failed = true;
        host.print("error", "load failed with code " + std::to_string(code) + ": " + url);
    };

    callbacks.query_texture_formats = [](OvCapabilities* out) {
        *out = Host::current().options.capabilities;
    };
    callbacks.submit_frame = [](uint32_t window_id) {
        Window& window = Host::current().window(window_id);
        window.frame = copy_frame(*OvGetWindowInfo(window.handle));
        Host::current().frames_since_submission = 0;
    };
}

}  // namespace host
