// The engine's object for one window of the host. It shows one page window at a time, drives its frames, and
// stands between it and the host's callbacks. Host thread only.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/public/activity.h"
#include "common/public/km_object.h"
#include "core/helper/services/HostCall.h"
#include "core/html/window/IKMWindow.h"
#include "core/html/window/input_types.h"
#include "orvane/orvane.h"
#include "unityplugin/CommandRecorder.h"
#include "unityplugin/PluginState.h"
#include "unityplugin/TouchData.h"
#include "unityplugin/UnityVectorDraw.h"

namespace orvane {
class H5Window;
struct GamepadReading;
namespace script {
class ScriptVar;
}
}  // namespace orvane

namespace orvane::unityPlugin {

class UnitySlotAttachment;

// Numbers the textures and slot attachments of the whole process, from 1.
uint32_t next_resource_id();

// An operation on the page does nothing, or gives zero, while there is no page or it has no script state.
class UnityWindow final : public ReferrenceObject<0>, public CommandRecorder, private IKMWindow {
public:
    explicit UnityWindow(uint32_t host_id);
    ~UnityWindow() override;

    // The host's handle is the object's address; null gives null.
    static UnityWindow* from_handle(OvWindow* handle) { return reinterpret_cast<UnityWindow*>(handle); }
    OvWindow* handle() { return reinterpret_cast<OvWindow*>(this); }

    uint32_t host_id() const { return host_id_; }
    WindowInfo* info() const { return info_; }
    // Null before the first load. Hold the reference while script may run: it can replace the page.
    ObjectPtr<H5Window> page() const;

    // ---- Pages and frames ----

    // These three act at once, or, asked from inside a callback, in order once the host's outermost call
    // ends: until then the page stays whole, whatever made the callback may go on with it, and callbacks
    // may still come for the window. Neither load loads a page once the host has destroyed the window.
    void load_url(std::string_view url);
    void load_page_from_data(std::string_view bytes, std::string_view url);
    // OvDestroyWindow: closes the page and drops the host's reference, while the caller holds another. The
    // page's last handlers may have the host destroy the window again; that does nothing.
    void destroy_for_host();
    void close_page();

    void update(float dt);
    void paint();
    // Has the next frames submitted even though they repeat.
    void repaint() { repeated_frames_ = 0; }
    void update_memory();

    // For the pages loaded from now on.
    void set_resolution(uint32_t width, uint32_t height) { resolution_ = {width, height}; }
    SizeOf<uint32_t> resolution() const { return resolution_; }
    void set_default_font(std::string_view name, uint32_t size);

    // For the present page only.
    void update_resolution(uint32_t width, uint32_t height);
    void set_screen_size(uint32_t width, uint32_t height);
    void invalidate_font_char_cache();

    // ---- Input: each gives the page's answer, or false and TextEntryResult::NoPage without a page ----

    bool on_mouse_event(int32_t x, int32_t y, int32_t wheel_vertical, int32_t wheel_horizontal,
                        uint32_t buttons, bool down);
    // Adds one report to the touches that are down, and hands the page all of them.
    bool on_touch_event(TouchPoint point);
    bool on_key_event(uint32_t key_code, uint8_t modifiers, bool down);
    TextEntryResult on_keyboard_input(std::string_view text, TextEntry entry);
    bool on_gamepad_event(const GamepadReading& reading);

    // ---- Script (UnityWindow_script.cpp) ----

    bool get_vm(void** vm) const;
    // Script text or a compiled buffer.
    void do_buffer(std::string_view buffer, std::string_view name);
    void send_message(std::string_view text);
    void on_rpc_message(std::string_view text);
    void on_velkor_message(std::string_view json);

    void create_global(const char* name);
    bool get_global_bool(const char* object, const char* property);
    float get_global_number(const char* object, const char* property);
    // Valid until the next tick of any page.
    const char* get_global_string(const char* object, const char* property);
    void set_global_bool(const char* object, const char* property, bool value);
    void set_global_number(const char* object, const char* property, float value);
    void set_global_string(const char* object, const char* property, std::string_view value);

    // ---- Images and slots (UnityWindow_resources.cpp) ----

    ObjectPtr<ImageHandler> create_image(std::string_view name) override;
    ObjectPtr<SlotAttachment> create_slot_attachment(std::string_view name) override;
    void on_slot_attachment_mounted(int32_t attachment_id, bool mounted);
    // Of the slot element with this id attribute; 0 when there is none.
    uint32_t get_attachment_id(std::string_view element_id) const;
    void forget_slot_attachment(int32_t attachment_id) { slot_attachments_.erase(attachment_id); }

    // ---- The rest of IKMDraw (UnityWindow_services.cpp) ----

    void query_texture_formats(HostCapabilities& capabilities) override;
    void set_cursor(std::string_view name) override;
    void create_font(std::string_view face, FontRecord& font) override;
    void delete_font(FontHandle font) override;
    float text_width(std::string_view text, FontHandle font) override;
    float char_width(char32_t character, FontHandle font) override;
    int points_to_pixels(int points) override;
    int get_default_font_size() const override { return static_cast<int>(default_font_size_); }
    std::string_view get_default_font_name() const override { return default_font_name_; }
    VectorDraw* vector_draw() override {
        drew_vectors_ = true;
        return vector_draw_.context() ? &vector_draw_ : nullptr;
    }

private:
    // ---- IKMWindow (UnityWindow_services.cpp) ----

    void open(std::string_view url, bool in_place, OpenCompletion completion) override;
    void close() override;
    void alert(std::string_view message) override;
    bool confirm(std::string_view message) override;
    // Hosts have no such dialog.
    std::string prompt(std::string_view, std::string_view) override { return {}; }
    void move_by(int dx, int dy) override;
    void move_to(int x, int y) override;
    void resize_by(int dw, int dh) override;
    void resize_to(int width, int height) override;
    void scroll_by(int dx, int dy) override;
    void scroll_to(int x, int y) override;
    uint32_t get_window_id() const override { return object_id(); }
    void set_window_pass(bool pass) override;
    void set_window_priority(int priority) override;
    bool show_input_method(const InputMethodRequest& request) override;
    bool hide_input_method() override;
    std::string get_clipboard_text() override;
    void set_clipboard_text(std::string_view text) override;
    bool is_replacing_page() const override { return waiting_requests_ > 0; }
    ObjectPtr<ScriptExternal> create_external() override;
    void report_script_error(bool has_source, std::string_view text) override;

    // Null when closing the old page had the host destroy this window.
    ObjectPtr<H5Window> replace_page();
    void submit_frame();

    // Calls `action(global object)`, and drops an exception that it leaves pending.
    template <class Action>
    void with_global_object(Action action);
    // The same for the global `name`, provided that it is an object.
    template <class Action>
    void with_global(const char* name, Action action);

    const uint32_t host_id_;
    WindowInfo* const info_;  // In host memory.
    ObjectPtr<H5Window> page_;
    bool leaving_ = false;      // The host has asked for the window to be destroyed.
    int waiting_requests_ = 0;  // Destroys and loads that wait for the host's outermost call to end.
    bool destroyed_ = false;    // By the host.
    SizeOf<uint32_t> resolution_;
    TouchData touches_;  // They outlast a page.
    std::map<int32_t, WeakPtr<UnitySlotAttachment>> slot_attachments_;

    uint32_t last_frame_hash_ = kHashSeed;
    // The records hold the page's last paint whole, and it drew nothing that may change on its own.
    bool holds_whole_frame_ = false;
    bool drew_vectors_ =
        false;  // The page once asked for vector drawing, whose output lies outside the records.
    int repeated_frames_ = 0;

    std::string default_font_name_;
    uint32_t default_font_size_ = 12;
    std::string measured_text_;  // Gives text_width's argument its NUL without allocating.
    UnityVectorDraw vector_draw_{*this};
};

// The part of the two below that runs once the export is allowed.
template <class Method, class... Arguments>
auto forward_to_window(OvWindow* handle, Method method, Arguments... arguments) {
    using Result = std::invoke_result_t<Method, UnityWindow&, Arguments...>;
    const HostCall call;
    const ObjectPtr<UnityWindow> window = UnityWindow::from_handle(handle);
    return window ? Result((*window.*method)(arguments...)) : Result();
}

// Forwards a call that changes nothing that the page shows by itself to its window: the update or the paint
// of a frame, a read of the window's record, or input, which the page counts as activity where it may change
// what it shows. A null window gives the zero of the result type, and so does any window while the plug-in is
// not running or on another thread than the host's (`name` is the export's). Every export that may run script
// goes through here: the window lives until the call returns, and a page that the host closes from inside a
// callback is freed only when its outermost call ends.
template <class Method, class... Arguments>
auto call_window_for_frame(const char* name, OvWindow* handle, Method method, Arguments... arguments) {
    return when_running(name, [&] { return forward_to_window(handle, method, arguments...); });
}

// The same for any other export, which may change what a page shows, and counts as activity.
template <class Method, class... Arguments>
auto call_window(const char* name, OvWindow* handle, Method method, Arguments... arguments) {
    return when_running(name, [&] {
        activity::note();
        return forward_to_window(handle, method, arguments...);
    });
}

}  // namespace orvane::unityPlugin
