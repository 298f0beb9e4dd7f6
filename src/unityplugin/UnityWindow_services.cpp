// What the page asks of the host: nearly each operation is one callback.
#include <bit>

#include "common/public/string_util.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/window/H5Window.h"
#include "unityplugin/UnityExternal.h"
#include "unityplugin/UnityWindow.h"
#include "unityplugin/record_conversions.h"

namespace orvane::unityPlugin {

void UnityWindow::query_texture_formats(HostCapabilities& capabilities) {
    // The record starts as a copy of the caller's values, so a field that the host leaves alone
    // comes back unchanged. bit_cast compiles only while both structs have the same size, so a
    // field added to one must be added to the other.
    auto record = std::bit_cast<OvCapabilities>(capabilities);
    getHostCallbacks().query_texture_formats(&record);
    capabilities = std::bit_cast<HostCapabilities>(record);
}

void UnityWindow::create_font(std::string_view face, FontRecord& font) {
    auto metrics = std::bit_cast<OvFontMetrics>(font.metrics);
    // The HostText lives until the end of the full expression, so the host may read the face name
    // only during the call. The metrics go in with the font's present values and are copied back
    // afterwards.
    font.handle = static_cast<FontHandle>(getHostCallbacks().create_font(
        host_id_, HostText(face).c_str(), font.size, font.weight, font.decoration, font.italic, &metrics));
    font.metrics = std::bit_cast<FontMetrics>(metrics);
}

void UnityWindow::delete_font(FontHandle font) {
    getHostCallbacks().delete_font(host_id_, static_cast<int32_t>(font));
}

float UnityWindow::text_width(std::string_view text, FontHandle font) {
    // Cuts the text at its first NUL, so that the C string, the length and the hash given to the
    // host agree: \"ab\", NUL, \"cd\" is measured as \"ab\" with length 2. Without a NUL, find
    // gives npos and substr keeps everything.
    measured_text_ = text.substr(0, text.find('\0'));
    return getHostCallbacks().text_width(host_id_, measured_text_.c_str(),
                                         static_cast<uint32_t>(measured_text_.size()),
                                         hash_text(measured_text_), static_cast<int32_t>(font));
}

float UnityWindow::char_width(char32_t character, FontHandle font) {
    return getHostCallbacks().char_width(host_id_, character, static_cast<int32_t>(font));
}

int UnityWindow::points_to_pixels(int points) {
    return getHostCallbacks().points_to_pixels(points);
}

void UnityWindow::set_cursor(std::string_view name) {
    getHostCallbacks().set_cursor(host_id_, HostText(name).c_str());
}

void UnityWindow::open(std::string_view url, bool in_place, OpenCompletion completion) {
    // The script that asked is still running, and the host may destroy this window before the frame ends.
    TimeMgr::addEndFrameTask(
        [weak = WeakPtr<UnityWindow>(this), url = std::string(url), in_place, completion] {
            // The task holds the window only weakly; if it has gone by the end of the frame,
            // nothing is opened and the completion is not called. The locked reference then keeps
            // it alive through the host's callback.
            const ObjectPtr<UnityWindow> window = weak.lock();
            if (!window) return;
            if (in_place) return window->load_url(url);
            // Only this branch has a result of the host's to hand to the completion; a load in
            // place returns before it.
            const int64_t result = getHostCallbacks().open_url(window->host_id_, HostText(url).c_str());
            if (completion) completion(result);
        },
        this);
}

// Only passes the request on. The page stays in place until the host acts on it, for example by
// destroying the window.
void UnityWindow::close() {
    getHostCallbacks().close_window(host_id_);
}
void UnityWindow::alert(std::string_view message) {
    getHostCallbacks().alert(host_id_, HostText(message).c_str());
}
bool UnityWindow::confirm(std::string_view message) {
    return getHostCallbacks().confirm(host_id_, HostText(message).c_str());
}
void UnityWindow::move_by(int dx, int dy) {
    getHostCallbacks().move_by(host_id_, dx, dy);
}
void UnityWindow::move_to(int x, int y) {
    getHostCallbacks().move_to(host_id_, x, y);
}
void UnityWindow::resize_by(int dw, int dh) {
    getHostCallbacks().resize_by(host_id_, dw, dh);
}
void UnityWindow::resize_to(int width, int height) {
    getHostCallbacks().resize_to(host_id_, width, height);
}
void UnityWindow::scroll_by(int dx, int dy) {
    getHostCallbacks().scroll_by(host_id_, dx, dy);
}
void UnityWindow::scroll_to(int x, int y) {
    getHostCallbacks().scroll_to(host_id_, x, y);
}
void UnityWindow::set_window_pass(bool pass) {
    getHostCallbacks().set_window_pass(host_id_, pass);
}
void UnityWindow::set_window_priority(int priority) {
    getHostCallbacks().set_window_priority(host_id_, priority);
}

bool UnityWindow::show_input_method(const InputMethodRequest& request) {
    // The rectangle and both texts are temporaries of this call, so the host has to copy whatever
    // it wants to keep.
    const OvRect input_rect = to_host(request.input_rect);
    return getHostCallbacks().show_input_method(
        host_id_, static_cast<uint32_t>(request.keyboard), HostText(request.text).c_str(),
        HostText(request.placeholder).c_str(), request.selection_start, request.selection_end, &input_rect);
}

bool UnityWindow::hide_input_method() {
    return getHostCallbacks().hide_input_method(host_id_);
}

std::string UnityWindow::get_clipboard_text() {
    const char* hosts_text = getHostCallbacks().get_clipboard_text();
    // The memory is the host's: the text is copied first and then given back through the host's
    // own function, since the pointer is of no use after that.
    std::string text(view_of(hosts_text));
    getHostCallbacks().free_clipboard_text(hosts_text);
    return text;
}

void UnityWindow::set_clipboard_text(std::string_view text) {
    getHostCallbacks().set_clipboard_text(HostText(text).c_str());
}

ObjectPtr<ScriptExternal> UnityWindow::create_external() {
    // The external is tied to whichever page page_ holds at this moment, not to the window's later
    // pages.
    return make_object<UnityExternal>(page_.get());
}

void UnityWindow::report_script_error(bool has_source, std::string_view text) {
    // A host may leave this callback unset; the error is then dropped here.
    if (const auto report = getHostCallbacks().script_error)
        report(host_id_, has_source, HostText(text).c_str());
}

}  // namespace orvane::unityPlugin
