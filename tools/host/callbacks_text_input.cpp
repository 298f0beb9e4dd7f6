// The input method and the clipboard. A game would bring up a keyboard; this host logs the request, and
// takes the text from its input file.
#include "Host.h"

namespace host {
namespace {

bool show_input_method(uint32_t, uint32_t keyboard, const char* text, const char*, uint32_t caret, uint32_t,
                       const OvRect*) {
    // A password must not reach the log, and the caret would give its length away.
    const std::string shown = keyboard == OV_KEYBOARD_PASSWORD
                                  ? "a password"
                                  : "\"" + std::string(text) + "\", caret at " + std::to_string(caret);
    Host::current().print("host", "input method shown for " + shown);
    return true;
}

}  // namespace

void add_text_input_callbacks(OvHostCallbacks& callbacks) {
    callbacks.show_input_method = show_input_method;
    callbacks.hide_input_method = [](uint32_t) {
        Host::current().print("host", "input method hidden");
        return true;
    };
    callbacks.get_clipboard_text = [] {
        const std::optional<std::string>& clipboard = Host::current().clipboard;
        return clipboard ? clipboard->c_str() : nullptr;
    };
    // The engine has copied the text by now, and it is still the clipboard's.
    callbacks.free_clipboard_text = [](const char*) {};
    callbacks.set_clipboard_text = [](const char* text) { Host::current().clipboard = text; };
}

}  // namespace host
