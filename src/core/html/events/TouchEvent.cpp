#include "core/html/events/TouchEvent.h"

#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(Touch, script::ScriptBinding, "Touch") {
    // The identifier is as exact as a float, like the coordinates.
    members.accessor<[](Touch& touch) { return touch.point_.x; }>("clientX")
        .accessor<[](Touch& touch) { return touch.point_.y; }>("clientY")
        .accessor<[](Touch& touch) { return static_cast<float>(touch.point_.id); }>("identifier")
        .accessor<&Touch::target_>("target");
}

OV_BIND_CLASS(TouchEvent, ElementEvent, "TouchEvent") {
    members.accessor<&TouchEvent::touches_>("touches").accessor<&TouchEvent::target_touches_>(
        "targetTouches");
}

TouchEvent::TouchEvent(std::string_view type, EventTarget* target, std::span<const TargetedTouch> touches)
    : ElementEvent(target, type) {
    for (const TargetedTouch& touch : touches) {
        if (touch.point.is_lifted()) continue;
        touches_.push_back(make_object<Touch>(touch));
        if (touch.target.get() == target) target_touches_.push_back(make_object<Touch>(touch));
    }
}

}  // namespace orvane
