// "touchstart", "touchmove", "touchend" and "touchcancel", and the touch points that they list.
#pragma once

#include <span>
#include <vector>

#include "core/html/events/touch_point.h"
#include "core/script/ElementEvent.h"

namespace orvane {

// A touch point with the element that it belongs to; null when it lies over nothing.
struct TargetedTouch {
    TouchPoint point;
    ObjectPtr<EventTarget> target;
};

class Touch final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(Touch);

    explicit Touch(const TargetedTouch& touch) : point_(touch.point), target_(touch.target.get()) {}

private:
    TouchPoint point_;
    WeakPtr<EventTarget> target_;
};

class TouchEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(TouchEvent);

    // `touches` are all the points of the input. Those that have been lifted are left out of both lists.
    TouchEvent(std::string_view type, EventTarget* target, std::span<const TargetedTouch> touches);

private:
    std::vector<ObjectPtr<Touch>> touches_;
    std::vector<ObjectPtr<Touch>> target_touches_;
};

}  // namespace orvane
