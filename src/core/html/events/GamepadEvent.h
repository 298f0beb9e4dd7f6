// "GamepadKey" and "GamepadDisconnected", and the gamepad as script sees it.
#pragma once

#include "core/helper/gamepad/GamepadMgr.h"
#include "core/script/ElementEvent.h"

namespace orvane {

// Every page has its own for a gamepad, since pages share neither script objects nor listeners.
class H5Gamepad final : public EventTarget {
public:
    OV_SCRIPT_CLASS(H5Gamepad);

    explicit H5Gamepad(Gamepad& gamepad) : gamepad_(&gamepad) {}

    const Gamepad& gamepad() const { return *gamepad_; }

private:
    ObjectPtr<Gamepad> gamepad_;
};

// What a button or an axis reports. The host defines the codes.
struct GamepadReading {
    int32_t key = 0;
    int32_t index = 0;
    float axis = 0;
    bool is_down = false;
};

class GamepadEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(GamepadEvent);

    GamepadEvent(EventTarget* target, std::string_view type, const GamepadReading& reading,
                 ObjectPtr<H5Gamepad> gamepad)
        : ElementEvent(target, type), reading_(reading), gamepad_(std::move(gamepad)) {}

    // Script has claimed the input.
    bool hasHandled() const { return has_handled_; }

private:
    GamepadReading reading_;
    ObjectPtr<H5Gamepad> gamepad_;
    bool has_handled_ = false;
};

}  // namespace orvane
