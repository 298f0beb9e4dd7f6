// The input method and the clipboard. This host has neither.
#include "Host.h"

namespace host {

void add_text_input_callbacks(OvHostCallbacks& callbacks) {
    callbacks.show_input_method = [](uint32_t, uint32_t, const char*, const char*, uint32_t, uint32_t,
                                     const OvRect*) { return false; };
    callbacks.hide_input_method = [](uint32_t) { return true; };
    callbacks.get_clipboard_text = []() -> const char* { return nullptr; };
    callbacks.free_clipboard_text = [](const char*) {};
    callbacks.set_clipboard_text = [](const char*) {};
}

}  // namespace host
