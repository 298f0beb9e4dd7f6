// The host's input on its way to the page. Handlers run inside these calls, and the host may destroy this
// window or load another page from a callback that they cause: each holds the page until it returns.
#include "core/html/events/GamepadEvent.h"
#include "core/html/window/H5Window.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::unityPlugin {

bool UnityWindow::on_mouse_event(int32_t x, int32_t y, int32_t wheel_vertical, int32_t wheel_horizontal,
                                 uint32_t buttons, bool down) {
    const ObjectPtr<H5Window> page = page_;
    return page && page->on_mouse_event(x, y, wheel_vertical, wheel_horizontal, buttons, down);
}

bool UnityWindow::on_key_event(uint32_t key_code, uint8_t modifiers, bool down) {
    const ObjectPtr<H5Window> page = page_;
    return page && page->on_key_event(static_cast<int32_t>(key_code), modifiers, down);
}

TextEntryResult UnityWindow::on_keyboard_input(std::string_view text, TextEntry entry) {
    const ObjectPtr<H5Window> page = page_;
    return page ? page->on_keyboard_input(text, entry) : TextEntryResult::NoPage;
}

bool UnityWindow::on_gamepad_event(const GamepadReading& reading) {
    const ObjectPtr<H5Window> page = page_;
    return page && page->on_gamepad_event(reading);
}

}  // namespace orvane::unityPlugin
