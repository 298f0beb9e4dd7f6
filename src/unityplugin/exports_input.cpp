// The exports that feed input to a window's page. Handlers run inside them, so each goes through the window
// as every export that runs script does. Input counts as activity only where the page finds that it may
// change what it shows: most input changes nothing.
#include "common/public/string_util.h"
#include "core/html/events/GamepadEvent.h"
#include "orvane/orvane.h"
#include "unityplugin/UnityWindow.h"

using orvane::unityPlugin::call_window;
using orvane::unityPlugin::call_window_for_frame;
using orvane::unityPlugin::UnityWindow;

namespace {

orvane::TextEntry text_entry_of(bool commit, bool is_final, bool replace) {
    using enum orvane::TextEntry;
    if (commit) return is_final ? Finish : Commit;
    return replace ? Replace : Insert;
}

}  // namespace

extern "C" {

bool OvOnMouseEvent(OvWindow* window, int32_t x, int32_t y, int32_t wheel_vertical, int32_t wheel_horizontal,
                    uint32_t buttons, bool down) {
    return call_window_for_frame(__func__, window, &UnityWindow::on_mouse_event, x, y, wheel_vertical,
                                 wheel_horizontal, buttons, down);
}

bool OvOnTouchEvent(OvWindow* window, int32_t x, int32_t y, uint32_t touch_id, int32_t phase) {
    const orvane::TouchPoint point{static_cast<int32_t>(touch_id), static_cast<float>(x),
                                   static_cast<float>(y), static_cast<orvane::TouchPhase>(phase)};
    return call_window(__func__, window, &UnityWindow::on_touch_event, point);
}

bool OvOnKeyEvent(OvWindow* window, uint32_t key_code, uint8_t modifiers, bool down) {
    return call_window_for_frame(__func__, window, &UnityWindow::on_key_event, key_code, modifiers, down);
}

int32_t OvOnKeyBoardInput(OvWindow* window, const char* text, bool commit, bool is_final, bool replace) {
    constexpr auto kNoPage = static_cast<int32_t>(orvane::TextEntryResult::NoPage);
    if (!window || !orvane::unityPlugin::is_running()) return kNoPage;
    if (!orvane::unityPlugin::on_host_thread(__func__, "does nothing and returns -988")) return kNoPage;
    // A copy: the host may reuse its buffer as soon as the page calls back.
    const std::string entered(orvane::view_of(text));
    return static_cast<int32_t>(call_window_for_frame(__func__, window, &UnityWindow::on_keyboard_input,
                                                      std::string_view(entered),
                                                      text_entry_of(commit, is_final, replace)));
}

bool OvOnGamepadEvent(OvWindow* window, uint32_t button, uint32_t gamepad_index, float value, bool down) {
    const orvane::GamepadReading reading{static_cast<int32_t>(button), static_cast<int32_t>(gamepad_index),
                                         value, down};
    return call_window_for_frame(__func__, window, &UnityWindow::on_gamepad_event, reading);
}

}  // extern "C"
