// The exports that feed input to a window's page.
#include "common/public/string_util.h"
#include "core/html/events/GamepadEvent.h"
#include "core/html/window/H5Window.h"
#include "orvane/orvane.h"
#include "unityplugin/UnityWindow.h"

namespace {

// Null for a null window, for one that has no page, and while the plug-in is not running. The page counts the
// input that may change what it shows as activity: most input changes nothing.
orvane::ObjectPtr<orvane::H5Window> page_of(OvWindow* handle) {
    return orvane::unityPlugin::when_running([handle]() -> orvane::ObjectPtr<orvane::H5Window> {
        const auto* window = orvane::unityPlugin::UnityWindow::from_handle(handle);
        return window ? window->page() : nullptr;
    });
}

orvane::TextEntry text_entry_of(bool commit, bool is_final, bool replace) {
    using enum orvane::TextEntry;
    if (commit) return is_final ? Finish : Commit;
    return replace ? Replace : Insert;
}

}  // namespace

extern "C" {

bool OvOnMouseEvent(OvWindow* window, int32_t x, int32_t y, int32_t wheel_vertical, int32_t wheel_horizontal,
                    uint32_t buttons, bool down) {
    const auto page = page_of(window);
    return page && page->on_mouse_event(x, y, wheel_vertical, wheel_horizontal, buttons, down);
}

bool OvOnTouchEvent(OvWindow* window, int32_t x, int32_t y, uint32_t touch_id, int32_t phase) {
    const orvane::TouchPoint point{static_cast<int32_t>(touch_id), static_cast<float>(x),
                                   static_cast<float>(y), static_cast<orvane::TouchPhase>(phase)};
    return orvane::unityPlugin::call_window(window, &orvane::unityPlugin::UnityWindow::on_touch_event, point);
}

bool OvOnKeyEvent(OvWindow* window, uint32_t key_code, uint8_t modifiers, bool down) {
    const auto page = page_of(window);
    return page && page->on_key_event(static_cast<int32_t>(key_code), modifiers, down);
}

int32_t OvOnKeyBoardInput(OvWindow* window, const char* text, bool commit, bool is_final, bool replace) {
    const auto page = page_of(window);
    // A copy: the host may reuse its buffer as soon as the page calls back.
    const std::string entered(orvane::view_of(text));
    return static_cast<int32_t>(
        page ? page->on_keyboard_input(entered, text_entry_of(commit, is_final, replace))
             : orvane::TextEntryResult::NoPage);
}

bool OvOnGamepadEvent(OvWindow* window, uint32_t button, uint32_t gamepad_index, float value, bool down) {
    const auto page = page_of(window);
    return page && page->on_gamepad_event(
                       {static_cast<int32_t>(button), static_cast<int32_t>(gamepad_index), value, down});
}

}  // extern "C"
