// What pages ask of their window. Without a display there is little to do but to print the request.
#include <sstream>

#include "Host.h"

namespace host {
namespace {

// Puts the name and the values on one line with a space before each value, so move_by with 3 and
// -4 prints "move_by 3 -4". Flags print as true or false instead of 1 or 0.
template <typename... Values>
void print_request(const char* name, const Values&... values) {
    std::ostringstream line;
    line << std::boolalpha << name;
    ((line << ' ' << values), ...);
    // The view points into the stream's own buffer, so it must be used before `line` goes out of
    // scope.
    Host::current().print("host", line.view());
}

}  // namespace

void add_window_callbacks(OvHostCallbacks& callbacks) {
    callbacks.open_url = [](uint32_t, const char* url) -> int64_t {
        print_request("open_url", url);
        // The page's request opens a further window in this same host, whose id is the answer to
        // the engine.
        return Host::current().open_window(url).id;
    };
    callbacks.close_window = [](uint32_t window_id) {
        print_request("close_window", window_id);
        // Only a mark: the window is not destroyed here, while the engine's call is still under
        // way.
        Host::current().window(window_id).closing = true;
    };
    callbacks.window_notify = [](uint32_t) -> int64_t { return 0; };

    callbacks.external_message = [](uint32_t, const char* text) { print_request("external_message", text); };
    callbacks.rpc_post = [](const char* text) { print_request("rpc_post", text); };
    callbacks.alert = [](uint32_t, const char* text) { print_request("alert", text); };
    // There is nobody to ask, so the answer is yes and the page goes on as if the user had agreed.
    callbacks.confirm = [](uint32_t, const char* text) {
        print_request("confirm", text);
        return true;
    };

    // The requests from here on are printed and have no other effect: the window keeps its place,
    // size and cursor.
    callbacks.show_modal = [](uint32_t, bool modal) { print_request("show_modal", modal); };
    callbacks.set_cursor = [](uint32_t, const char* cursor) { print_request("set_cursor", cursor); };
    callbacks.set_window_pass = [](uint32_t, uint32_t pass) { print_request("set_window_pass", pass); };
    callbacks.set_window_priority = [](uint32_t, int32_t value) {
        print_request("set_window_priority", value);
    };
    callbacks.move_by = [](uint32_t, int32_t x, int32_t y) { print_request("move_by", x, y); };
    callbacks.move_to = [](uint32_t, int32_t x, int32_t y) { print_request("move_to", x, y); };
    callbacks.resize_by = [](uint32_t, int32_t x, int32_t y) { print_request("resize_by", x, y); };
    callbacks.resize_to = [](uint32_t, int32_t x, int32_t y) { print_request("resize_to", x, y); };
    callbacks.scroll_by = [](uint32_t, int32_t x, int32_t y) { print_request("scroll_by", x, y); };
    callbacks.scroll_to = [](uint32_t, int32_t x, int32_t y) { print_request("scroll_to", x, y); };
}

}  // namespace host
