/*
 * Makes a gamepad when its index is first mentioned and takes it out of the map when it
 * disconnects.
 */
#include "core/helper/gamepad/GamepadMgr.h"

namespace orvane {

ObjectPtr<Gamepad> GamepadMgr::get_gamepad(int32_t index) {
    ObjectPtr<Gamepad>& gamepad = gamepads_[index];
    if (!gamepad) gamepad = make_object<Gamepad>(index);
    return gamepad;
}

void GamepadMgr::on_connected(int32_t index, std::string_view id) {
    const ObjectPtr<Gamepad> gamepad = get_gamepad(index);
    gamepad->id = id;
    connected_signal.emit(*gamepad);
}

void GamepadMgr::on_disconnected(int32_t index) {
    // Extracted before the signal, so a listener asking for this index gets a new object, while
    // `entry` keeps the old one alive.
    const auto entry = gamepads_.extract(index);
    if (!entry) return;
    entry.mapped()->connected = false;
    disconnected_signal.emit(*entry.mapped());
}

}  // namespace orvane
