// Memory, loading, the log and frames.
#include <algorithm>
#include <cstdlib>

#include "Host.h"
#include "quiet_callbacks.h"

namespace host {

void add_core_callbacks(OvHostCallbacks& callbacks) {
    // The memory, loading and script record callbacks come from here; the assignments below fill
    // in others and replace none of them.
    add_quiet_callbacks(callbacks);
    callbacks.log_message = [](int32_t, int32_t level, const char* text) {
        Host::current().print(log_label(level), text);
    };
    callbacks.script_error = [](uint32_t, uint32_t, const char*) { Host::current().failed = true; };
    callbacks.page_loaded = [](uint32_t window_id, const char* url, int32_t code) {
        Host& host = Host::current();
        // Set for a failed load too, so that run_page stops waiting for the page instead of
        // running into its load timeout.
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
        // play_and_settle takes a page as steady once this count reaches kQuietFramesWhenSteady,
        // so each submitted frame starts that wait again.
        Host::current().frames_since_submission = 0;
    };
}

}  // namespace host
