// A host table in which every callback answers as a host without a screen, a text input or a clipboard
// would: nothing is shown, nothing is asked, and memory comes from malloc. The hosts that drive the plug-in
// through its C interface alone start from it and set the callbacks that they watch.
#pragma once

#include <cstdlib>

#include "orvane/orvane.h"

namespace orvane::test {

// Returns the table by value, so each caller can replace members in its own copy. No lambda here
// captures anything, which is what lets them convert to the plain function pointers of the C
// interface. A member that is not assigned below stays null.
inline OvHostCallbacks quiet_callbacks() {
    OvHostCallbacks table{};
    table.host_alloc = [](uint32_t size) { return std::malloc(size); };
    table.host_free = [](void* block) { std::free(block); };
    // Leaves the buffer as the caller prepared it.
    table.load_file = [](uint32_t, const char*, OvHostBuffer*) { return 0; };
    table.unload_file = [](uint32_t, const char*, int32_t, OvHostBuffer*) {};
    table.request_load = [](uint32_t, uint32_t, uint32_t, const char*) { return false; };
    table.log_message = [](int32_t, int32_t, const char*) {};
    // Multiplies before it divides, to keep the precision of the integers: 10 points give 960 / 72
    // = 13 pixels, while 96 / 72 taken first would be 1 and give 10.
    table.points_to_pixels = [](int32_t points) { return points * 96 / 72; };
    table.external_message = [](uint32_t, const char*) {};
    table.rpc_post = [](const char*) {};
    // Hands out 0 for every font and does not write the metrics, so a host that measures text must
    // replace this along with the two width callbacks.
    table.create_font = [](uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t, OvFontMetrics*) {
        return 0;
    };
    table.delete_font = [](uint32_t, int32_t) {};
    table.text_width = [](uint32_t, const char*, uint32_t, uint32_t, int32_t) { return 0.0f; };
    table.char_width = [](uint32_t, uint32_t, int32_t) { return 0.0f; };
    table.create_texture = [](uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t,
                              const void*, uint32_t) {};
    // The array holds the width and then the height.
    table.get_texture_size = [](uint32_t, uint32_t, int32_t* size) { size[0] = size[1] = 0; };
    table.update_texture = [](uint32_t, uint32_t, uint32_t, const void*, int32_t) {};
    table.release_texture = [](uint32_t, uint32_t) {};
    table.submit_frame = [](uint32_t) {};
    table.show_modal = [](uint32_t, bool) {};
    table.show_input_method = [](uint32_t, uint32_t, const char*, const char*, uint32_t, uint32_t,
                                 const OvRect*) { return false; };
    table.hide_input_method = [](uint32_t) { return true; };
    table.set_cursor = [](uint32_t, const char*) {};
    table.script_created = [](uint32_t) {};
    table.page_loaded = [](uint32_t, const char*, int32_t) {};
    // The return type is spelled out because a bare 0 would make the lambda return int, and it
    // would no longer convert to a pointer to a function that returns int64_t.
    table.open_url = [](uint32_t, const char*) -> int64_t { return 0; };
    table.window_notify = [](uint32_t) -> int64_t { return 0; };
    table.set_window_pass = [](uint32_t, uint32_t) {};
    table.set_window_priority = [](uint32_t, int32_t) {};
    table.close_window = [](uint32_t) {};
    table.alert = [](uint32_t, const char*) {};
    table.confirm = [](uint32_t, const char*) { return false; };
    // The six members share one signature, so a single lambda that does nothing serves them all.
    table.move_by = table.move_to = table.resize_by = table.resize_to = table.scroll_by =
        table.scroll_to = [](uint32_t, int32_t, int32_t) {};
    table.script_error = [](uint32_t, uint32_t, const char*) {};
    // The formats are a bit mask indexed by the format constant, and here a single bit is set.
    table.query_texture_formats = [](OvCapabilities* capabilities) {
        capabilities->texture_formats = 1u << OV_TEXTURE_RGBA8;
    };
    table.script_destroyed = [](uint32_t) {};
    // A string literal lives as long as the program, so free_data_url has nothing to release.
    table.to_data_url = [](uint32_t, uint32_t, const char*) { return "data:,"; };
    table.free_data_url = [](uint32_t, uint32_t, const char*) {};
    // Null stands for a clipboard without text, as in RecordingHost. The explicit type is needed
    // because nullptr alone would give the lambda a type of its own.
    table.get_clipboard_text = []() -> const char* { return nullptr; };
    table.free_clipboard_text = [](const char*) {};
    table.set_clipboard_text = [](const char*) {};
    return table;
}

}  // namespace orvane::test
