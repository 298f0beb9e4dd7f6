// The events of the elements that edit text.
#pragma once

#include "common/public/geometry.h"
#include "core/script/ElementEvent.h"

namespace orvane {

// "input" and "change".
class InputEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(InputEvent);

    InputEvent(EventTarget* target, std::string_view value, std::string_view type)
        : ElementEvent(target, type), value_(value) {}

private:
    std::string value_;
};

// A text area was "clicked" at a point, or had the text between two points "selected".
class TextAreaStateEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(TextAreaStateEvent);

    // The points are cut to whole pixels.
    TextAreaStateEvent(EventTarget* target, std::string_view state, Point start, Point end);

private:
    std::string state_;
    int32_t start_x_;
    int32_t start_y_;
    int32_t end_x_;
    int32_t end_y_;
};

}  // namespace orvane
