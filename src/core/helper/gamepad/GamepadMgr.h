// The gamepads that the host has reported, by its index for them. A service of the container. Host thread
// only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "common/public/Signal.h"
#include "common/public/km_object.h"

namespace orvane {

// One stay of a gamepad: after a disconnection, the same index gets a new object.
struct Gamepad final : ReferrenceObject<0> {
    explicit Gamepad(int32_t index) : index(index) {}

    const int32_t index;
    std::string id = "unknown";  // The host's description.
    bool connected = true;
};

class GamepadMgr {
public:
    // Never null: input from a gamepad that was not announced makes it known, without a signal.
    ObjectPtr<Gamepad> get_gamepad(int32_t index);
    void on_connected(int32_t index, std::string_view id);
    // Ignores an index that is not known.
    void on_disconnected(int32_t index);

    Signal<Gamepad&> connected_signal;
    Signal<Gamepad&> disconnected_signal;

private:
    std::map<int32_t, ObjectPtr<Gamepad>> gamepads_;
};

}  // namespace orvane
