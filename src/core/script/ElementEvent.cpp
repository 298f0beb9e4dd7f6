#include "core/script/ElementEvent.h"

#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

template <int32_t EventPosition::*Coordinate>
int32_t event_coordinate(const ElementEvent& event) {
    return event.position().*Coordinate;
}

}  // namespace

OV_BIND_CLASS(ElementEvent, script::ScriptBinding, "ElementEvent") {
    members.accessor<&ElementEvent::target_>("target")
        .accessor<&ElementEvent::current_target_>("currentTarget")
        .accessor<&ElementEvent::type_>("type")
        .field<&ElementEvent::cancel_bubble_>("cancelBubble")
        .method<&ElementEvent::stopPropagation>("stopPropagation")
        .method<&ElementEvent::isPropagationStopped>("isPropagationStopped")
        .method<&ElementEvent::preventDefault>("preventDefault")
        .method<&ElementEvent::initEvent>("initEvent")
        .accessor<&event_coordinate<&EventPosition::offset_x>>("offsetX")
        .accessor<&event_coordinate<&EventPosition::offset_y>>("offsetY")
        .accessor<&event_coordinate<&EventPosition::client_x>>("clientX")
        .accessor<&event_coordinate<&EventPosition::client_y>>("clientY")
        .accessor<&event_coordinate<&EventPosition::screen_x>>("screenX")
        .accessor<&event_coordinate<&EventPosition::screen_y>>("screenY");
}

OV_BIND_CLASS(ErrorEvent, ElementEvent, "ErrorEvent") {
    members.accessor<&ErrorEvent::message_>("message");
}

OV_BIND_CLASS(MessageEvent, ElementEvent, "MessageEvent") {
    members.accessor<&MessageEvent::data_>("data").accessor<&MessageEvent::source_>("source");
}

ElementEvent::ElementEvent(EventTarget* target, std::string_view type, int32_t x, int32_t y)
    : target_(target), current_target_(target), type_(type) {
    set_position(x, y);
}

ObjectPtr<ElementEvent> ElementEvent::create(EventTarget* target, std::string_view type, int32_t x,
                                             int32_t y) {
    return make_event<ElementEvent>(target, type, x, y);
}

void ElementEvent::set_position(int32_t x, int32_t y) {
    if (x == 0 && y == 0) return;
    position_.client_x = x;
    position_.client_y = y;
    if (EventTarget* live_target = target()) live_target->place_event(position_);
}

void ElementEvent::initEvent(std::string_view type, bool bubbles, bool cancelable) {
    type_ = type;
    cancel_bubble_ = !bubbles;
    default_prevented_ = cancelable;
}

}  // namespace orvane
