/*
 * Decides whether the plug-in may run, by testing the host's callback table against a list of its
 * entries, and holds the flag that the exports consult. A table is judged as a whole: every gap is
 * reported, and only a table without one is copied and the flag raised. Stopping lowers the flag
 * but leaves the copy in place, so host memory can still be given back through it.
 */
#include "unityplugin/PluginState.h"

#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "common/public/log.h"
#include "platform/thread.h"

namespace orvane::unityPlugin {
namespace {

// OvDispatchCallback may come from a worker, inside request_load_sync.
std::atomic<bool> g_running = false;

struct Entry {
    const char* name;
    size_t offset;
    bool required;
};

// The field's name gives both the text for the log and the member whose offset is taken, so the
// two cannot disagree.
#define OV_REQUIRED(field) \
    { #field, offsetof(HostCallbacks, field), true }
#define OV_OPTIONAL(field) \
    { #field, offsetof(HostCallbacks, field), false }

// Each entry of the table, in its order. The optional ones are tested before each call; the engine calls the
// others whenever it needs them.
// clang-format off
constexpr Entry kEntries[] = {
    OV_REQUIRED(host_alloc), OV_REQUIRED(host_free), OV_REQUIRED(load_file), OV_REQUIRED(unload_file),
    OV_REQUIRED(request_load), OV_OPTIONAL(log_message), OV_REQUIRED(points_to_pixels),
    OV_REQUIRED(external_message), OV_REQUIRED(rpc_post), OV_REQUIRED(create_font), OV_REQUIRED(delete_font),
    OV_REQUIRED(text_width), OV_REQUIRED(create_texture), OV_REQUIRED(get_texture_size),
    OV_REQUIRED(update_texture), OV_REQUIRED(release_texture), OV_REQUIRED(submit_frame),
    OV_REQUIRED(show_modal), OV_REQUIRED(show_input_method), OV_REQUIRED(hide_input_method),
    OV_REQUIRED(set_cursor), OV_REQUIRED(script_created), OV_REQUIRED(page_loaded), OV_REQUIRED(open_url),
    OV_OPTIONAL(window_notify), OV_REQUIRED(set_window_pass), OV_REQUIRED(set_window_priority),
    OV_REQUIRED(close_window), OV_REQUIRED(alert), OV_REQUIRED(confirm), OV_REQUIRED(move_by),
    OV_REQUIRED(move_to), OV_REQUIRED(resize_by), OV_REQUIRED(resize_to), OV_REQUIRED(scroll_by),
    OV_REQUIRED(scroll_to), OV_OPTIONAL(is_external_image), OV_OPTIONAL(mount_attachment),
    OV_OPTIONAL(release_attachment), OV_REQUIRED(char_width), OV_OPTIONAL(script_error),
    OV_REQUIRED(query_texture_formats), OV_REQUIRED(script_destroyed), OV_REQUIRED(to_data_url),
    OV_REQUIRED(free_data_url), OV_REQUIRED(get_clipboard_text), OV_REQUIRED(free_clipboard_text),
    OV_REQUIRED(set_clipboard_text), OV_OPTIONAL(request_load_sync),
};
// clang-format on

#undef OV_REQUIRED
#undef OV_OPTIONAL

// Entry n must lie n pointers into the table, so a swapped, repeated or skipped name stops the
// build: with 8-byte pointers, log_message, entry 5 counted from 0, must have offset 40. The size
// test catches what the loop cannot, a name left off the end.
constexpr bool lists_every_entry_once() {
    for (size_t index = 0; index < std::size(kEntries); ++index) {
        if (kEntries[index].offset != index * sizeof(void*)) return false;
    }
    return std::size(kEntries) * sizeof(void*) == sizeof(HostCallbacks);
}
static_assert(lists_every_entry_once());

// The entries have different function types, so the pointer's bytes are copied out by offset,
// whatever the type.
bool is_set(const HostCallbacks& table, const Entry& entry) {
    void* pointer = nullptr;
    std::memcpy(&pointer, reinterpret_cast<const char*>(&table) + entry.offset, sizeof pointer);
    return pointer != nullptr;
}

// The engine's log is not the host's yet.
void report(const HostCallbacks* table, const std::string& text) {
    if (table && table->log_message) {
        table->log_message(OV_CHANNEL_ENGINE, OV_LOG_ERROR, text.c_str());
    } else {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

}  // namespace

bool is_running() {
    return g_running;
}

void refuse_off_host_thread(const char* name, const char* refusal) {
    log::error("%s: called on a thread other than the one that called OvInitPlugin, so it %s", name, refusal);
}

bool accept_host_callbacks(const HostCallbacks* table) {
    bool complete = table != nullptr;
    for (const Entry& entry : kEntries) {
        // A null table is not read and counts as lacking each required entry. An optional entry is
        // passed over, and its null is copied with the rest.
        if (!entry.required || (table && is_set(*table, entry))) continue;
        report(table, std::string("OvInitPlugin: the host callback ") + entry.name +
                          " is null, so the plug-in does not start");
        complete = false;
    }
    if (!complete) return false;
    // Filled before the flag goes up, so that a thread which sees the plug-in running also sees
    // the callbacks.
    getHostCallbacks() = *table;
    g_running = true;
    return true;
}

void stop_running() {
    g_running = false;
}

}  // namespace orvane::unityPlugin
