// The events of the mouse and its wheel. Positions are window pixels.
#pragma once

#include "core/script/ElementEvent.h"

namespace orvane {

class MouseMoveEvent : public ElementEvent {
public:
    OV_SCRIPT_CLASS(MouseMoveEvent);

    MouseMoveEvent(EventTarget* target, int32_t x, int32_t y) : ElementEvent(target, "mousemove", x, y) {}
};

// "drag", "dragstart", "dragend", "dragenter", "dragover", "dragleave" and "drop".
class MouseDragEvent final : public MouseMoveEvent {
public:
    OV_SCRIPT_CLASS(MouseDragEvent);

    MouseDragEvent(std::string_view type, EventTarget* target, int32_t x, int32_t y, EventTarget* dragged)
        : MouseMoveEvent(target, x, y), dragged_(dragged) {
        set_type(type);
    }

private:
    WeakPtr<EventTarget> dragged_;
};

// What the three button events share. It is no class in script.
class MouseButtonEvent : public ElementEvent {
public:
    // The mask of the buttons that are held, so 1 in a press and 0 in a release.
    int32_t button() const { return button_; }

protected:
    MouseButtonEvent(EventTarget* target, std::string_view type, int32_t button, int32_t x, int32_t y)
        : ElementEvent(target, type, x, y), button_(button) {}

    int32_t button_;
};

class MouseDownEvent final : public MouseButtonEvent {
public:
    OV_SCRIPT_CLASS(MouseDownEvent);

    MouseDownEvent(EventTarget* target, int32_t button, int32_t x, int32_t y)
        : MouseButtonEvent(target, "mousedown", button, x, y) {}
};

class MouseUpEvent final : public MouseButtonEvent {
public:
    OV_SCRIPT_CLASS(MouseUpEvent);

    MouseUpEvent(EventTarget* target, int32_t button, int32_t x, int32_t y)
        : MouseButtonEvent(target, "mouseup", button, x, y) {}
};

// Only links get one; every other click is a plain ElementEvent.
class MouseClickEvent final : public MouseButtonEvent {
public:
    OV_SCRIPT_CLASS(MouseClickEvent);

    MouseClickEvent(EventTarget* target, int32_t button, int32_t x, int32_t y)
        : MouseButtonEvent(target, "click", button, x, y) {}
};

// It has no position.
class WheelEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(WheelEvent);

    WheelEvent(EventTarget* target, float delta_x, float delta_y, float delta_z = 0)
        : ElementEvent(target, "wheel"), delta_x_(delta_x), delta_y_(delta_y), delta_z_(delta_z) {}

private:
    float delta_x_;
    float delta_y_;
    float delta_z_;
};

// Script knows the class, but scroll containers fire plain events of the type "scroll".
class ScrollEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(ScrollEvent);

    explicit ScrollEvent(EventTarget* target) : ElementEvent(target, "scroll") {}
};

}  // namespace orvane
