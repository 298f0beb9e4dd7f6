/*
 * Binds the gamepad and its event for script, with getters that read through to the shared Gamepad
 * or to the reading stored in the event.
 */
#include "core/html/events/GamepadEvent.h"

#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(H5Gamepad, EventTarget, "H5Gamepad") {
    members.accessor<[](H5Gamepad& self) { return self.gamepad_->index; }>("index")
        .accessor<[](H5Gamepad& self) { return self.gamepad_->id; }>("id")
        .accessor<[](H5Gamepad& self) { return self.gamepad_->connected; }>("connected");
}

OV_BIND_CLASS(GamepadEvent, ElementEvent, "GamepadEvent") {
    // The reading is fixed when the event is made. Only hasHandled is bound as a field, through
    // which script claims the input.
    members.accessor<[](GamepadEvent& event) { return event.reading_.key; }>("key")
        .accessor<[](GamepadEvent& event) { return event.reading_.is_down; }>("isDown")
        .accessor<[](GamepadEvent& event) { return event.reading_.index; }>("index")
        .accessor<[](GamepadEvent& event) { return event.reading_.axis; }>("axis")
        .field<&GamepadEvent::has_handled_>("hasHandled")
        .accessor<&GamepadEvent::gamepad_>("gamepad");
}

}  // namespace orvane
