// The exports for windows, their pages and their script.
#include "common/public/activity.h"
#include "common/public/log.h"
#include "common/public/string_util.h"
#include "orvane/orvane.h"
#include "unityplugin/UnityWindow.h"

using orvane::view_of;
using orvane::unityPlugin::call_window;
using orvane::unityPlugin::call_window_for_frame;
using orvane::unityPlugin::UnityWindow;
using orvane::unityPlugin::when_running;

namespace {

// Stands in front of the script exports: their object and property names come from the host and
// may be null, and here null becomes "". The pointer is passed on as it is, without a copy.
const char* text_or_empty(const char* text) {
    return text ? text : "";
}

// The largest width, height or font size in pixels that the exports take. It lies beyond any screen and
// render target, keeps a width times a height within a signed 32-bit integer, and refuses a negative number
// passed as unsigned.
constexpr uint32_t kMaxPixels = 32768;

// Zero passes, and so does 32768 itself: 32768 by 32768 is 1073741824 pixels, still below
// 2147483647. A host that passes -1 arrives here as 4294967295 and is refused. Callers pass their
// own __func__ as `name`, so that the log tells which export refused the size.
bool is_sane(const char* name, uint32_t width, uint32_t height) {
    if (width <= kMaxPixels && height <= kMaxPixels) return true;
    orvane::log::error("%s: %u by %u is more than %u pixels a side, so the size stays as it was", name, width,
                       height, kMaxPixels);
    return false;
}

// A view of the host's own bytes, not a copy, so it holds only as long as the host's buffer does.
// The size is tested before the cast, because -1 as a size_t would be an enormous length. Null
// data, zero and negative sizes all give an empty view.
std::string_view host_bytes(const void* data, int32_t size) {
    if (!data || size <= 0) return {};
    return {static_cast<const char*>(data), static_cast<size_t>(size)};
}

}  // namespace

extern "C" {

// Goes through when_running, since there is no window yet for call_window to take. The id is
// captured by value.
OvWindow* OvCreateWindow(uint32_t window_id) {
    return when_running(__func__, [window_id] {
        orvane::activity::note();
        // The temporary that make_object returns would let go of the window at the end of this
        // statement. detach() takes the window out of it, so the window lives on behind the handle
        // until the host passes that to OvDestroyWindow.
        return orvane::make_object<UnityWindow>(window_id).detach()->handle();
    });
}

void OvDestroyWindow(OvWindow* window) {
    // Closed while the window is whole: the page's last events let the host call back with this handle.
    call_window(__func__, window, &UnityWindow::destroy_for_host);
}

// A refused size does not reach the window at all, so its earlier size stays in force. The two
// exports below keep the same rule with the same test, but each calls a method of its own.
void OvSetResolution(OvWindow* window, uint32_t width, uint32_t height) {
    if (is_sane(__func__, width, height))
        call_window(__func__, window, &UnityWindow::set_resolution, width, height);
}

void OvUpdateResolution(OvWindow* window, uint32_t width, uint32_t height) {
    if (is_sane(__func__, width, height)) {
        call_window(__func__, window, &UnityWindow::update_resolution, width, height);
    }
}

void OvSetScreenSize(OvWindow* window, uint32_t width, uint32_t height) {
    if (is_sane(__func__, width, height))
        call_window(__func__, window, &UnityWindow::set_screen_size, width, height);
}

// Has a test of its own because is_sane speaks of two sides. A refused size drops the new name as
// well: with 32769 neither of the two reaches the window.
void OvSetDefaultFont(OvWindow* window, const char* name, uint32_t size) {
    if (size > kMaxPixels) {
        orvane::log::error(
            "OvSetDefaultFont: a size of %u is more than %u pixels, so the font stays as it was", size,
            kMaxPixels);
        return;
    }
    call_window(__func__, window, &UnityWindow::set_default_font, view_of(name), size);
}

void OvInvalidateFontCharCache(OvWindow* window) {
    call_window(__func__, window, &UnityWindow::invalidate_font_char_cache);
}

void OvLoadUrl(OvWindow* window, const char* url) {
    call_window(__func__, window, &UnityWindow::load_url, view_of(url));
}

// The bytes carry their length, so a page may contain zero bytes. Null data or a size of zero or
// less still makes the call, with an empty page.
void OvLoadPageFromData(OvWindow* window, const uint8_t* data, int32_t size, const char* url) {
    call_window(__func__, window, &UnityWindow::load_page_from_data, host_bytes(data, size), view_of(url));
}

// Update, paint, info and memory go through call_window_for_frame, while OvRepaint among them goes
// through call_window as the rest of the window's exports do.
void OvUpdateWindow(OvWindow* window, float dt) {
    call_window_for_frame(__func__, window, &UnityWindow::update, dt);
}
void OvPaintWindow(OvWindow* window) {
    call_window_for_frame(__func__, window, &UnityWindow::paint);
}
void OvRepaint(OvWindow* window) {
    call_window(__func__, window, &UnityWindow::repaint);
}
OvWindowInfo* OvGetWindowInfo(OvWindow* window) {
    return call_window_for_frame(__func__, window, &UnityWindow::info);
}
void OvUpdateMemory(OvWindow* window) {
    call_window_for_frame(__func__, window, &UnityWindow::update_memory);
}
bool OvGetWindowVM(OvWindow* window, void** vm) {
    return call_window(__func__, window, &UnityWindow::get_vm, vm);
}

// Text and buffers end in the same do_buffer, so script behaves alike through both exports. The
// last parameter is part of the C signature and has no effect here.
void OvDoString(OvWindow* window, const char* code, const char* name, bool) {
    call_window(__func__, window, &UnityWindow::do_buffer, view_of(code), view_of(name));
}

// Takes a length where OvDoString takes none, so the code may hold zero bytes and needs no
// terminator.
void OvDoBuffer(OvWindow* window, const uint8_t* data, int32_t length, const char* name, bool) {
    call_window(__func__, window, &UnityWindow::do_buffer, host_bytes(data, length), view_of(name));
}

void OvSendMessage(OvWindow* window, const char* message) {
    call_window(__func__, window, &UnityWindow::send_message, view_of(message));
}

void OvOnRpcMessage(OvWindow* window, const char* text) {
    call_window(__func__, window, &UnityWindow::on_rpc_message, view_of(text));
}

void OvOnVelkorMessage(OvWindow* window, const char* json) {
    call_window(__func__, window, &UnityWindow::on_velkor_message, view_of(json));
}

// Shares on_velkor_message with OvOnVelkorMessage. A length of 0 means that the host gave none,
// and the text is taken as OvOnVelkorMessage takes it; 5 takes just the first five bytes; a
// negative length gives an empty message through host_bytes.
void OvOnVelkorData(OvWindow* window, const char* json, int32_t length) {
    call_window(__func__, window, &UnityWindow::on_velkor_message,
                length == 0 ? view_of(json) : host_bytes(json, length));
}

void OvCreateScriptGlobal(OvWindow* window, const char* name) {
    call_window(__func__, window, &UnityWindow::create_global, text_or_empty(name));
}

float OvGetScriptGlobalNumber(OvWindow* window, const char* object, const char* property) {
    return call_window(__func__, window, &UnityWindow::get_global_number, text_or_empty(object),
                       text_or_empty(property));
}

void OvSetScriptGlobalNumber(OvWindow* window, const char* object, const char* property, float value) {
    call_window(__func__, window, &UnityWindow::set_global_number, text_or_empty(object),
                text_or_empty(property), value);
}

const char* OvGetScriptGlobalString(OvWindow* window, const char* object, const char* property) {
    return call_window(__func__, window, &UnityWindow::get_global_string, text_or_empty(object),
                       text_or_empty(property));
}

// The names go through text_or_empty like those of the other global exports, but the value goes
// through view_of.
void OvSetScriptGlobalString(OvWindow* window, const char* object, const char* property, const char* value) {
    call_window(__func__, window, &UnityWindow::set_global_string, text_or_empty(object),
                text_or_empty(property), view_of(value));
}

bool OvGetScriptGlobalBoolean(OvWindow* window, const char* object, const char* property) {
    return call_window(__func__, window, &UnityWindow::get_global_bool, text_or_empty(object),
                       text_or_empty(property));
}

void OvSetScriptGlobalBoolean(OvWindow* window, const char* object, const char* property, bool value) {
    call_window(__func__, window, &UnityWindow::set_global_bool, text_or_empty(object),
                text_or_empty(property), value);
}

}  // extern "C"
