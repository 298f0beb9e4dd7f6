// The script members of the classes that only carry values.
#include "common/public/number_util.h"
#include "core/html/events/FileScriptBinding.h"
#include "core/html/events/KeyboardEvent.h"
#include "core/html/events/SlotAttachmentScriptBinding.h"
#include "core/html/events/animation_events.h"
#include "core/html/events/mouse_events.h"
#include "core/html/events/text_events.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

// ---- Mouse and keyboard ----

OV_BIND_CLASS(MouseMoveEvent, ElementEvent, "MouseMoveEvent") {}

OV_BIND_CLASS(MouseDragEvent, MouseMoveEvent, "MouseDragEvent") {
    members.accessor<&MouseDragEvent::dragged_>("dragged");
}

OV_BIND_CLASS(MouseDownEvent, ElementEvent, "MouseDownEvent") {
    members.accessor<&MouseDownEvent::button_>("button");
}

OV_BIND_CLASS(MouseUpEvent, ElementEvent, "MouseUpEvent") {
    members.accessor<&MouseUpEvent::button_>("button");
}

OV_BIND_CLASS(MouseClickEvent, ElementEvent, "MouseClickEvent") {
    members.accessor<&MouseClickEvent::button_>("button");
}

OV_BIND_CLASS(WheelEvent, ElementEvent, "WheelEvent") {
    members.accessor<&WheelEvent::delta_x_>("deltaX")
        .accessor<&WheelEvent::delta_y_>("deltaY")
        .accessor<&WheelEvent::delta_z_>("deltaZ");
}

OV_BIND_CLASS(ScrollEvent, ElementEvent, "ScrollEvent") {}

OV_BIND_CLASS(KeyboardEvent, ElementEvent, "KeyboardEvent") {
    // `isDown` is never set: pages tell a press from a release by the type.
    members.accessor<&KeyboardEvent::key_>("key")
        .accessor<[](KeyboardEvent&) { return false; }>("isDown")
        .accessor<&KeyboardEvent::altKey>("altKey")
        .accessor<&KeyboardEvent::metaKey>("metaKey")
        .field<&KeyboardEvent::has_handled_>("hasHandled")
        .accessor<&KeyboardEvent::ctrlKey>("ctrlKey")
        .accessor<&KeyboardEvent::shiftKey>("shiftKey")
        .accessor<&KeyboardEvent::key_>("code");
}

// ---- Text entry ----

OV_BIND_CLASS(InputEvent, ElementEvent, "InputEvent") {
    members.accessor<&InputEvent::value_>("value").accessor<&InputEvent::value_>("data");
}

TextAreaStateEvent::TextAreaStateEvent(EventTarget* target, std::string_view state, Point start, Point end)
    : ElementEvent(target, "onstatechange"),  // Pages expect the "on" in this type.
      state_(state),
      start_x_(truncate_to_int(start.x)),
      start_y_(truncate_to_int(start.y)),
      end_x_(truncate_to_int(end.x)),
      end_y_(truncate_to_int(end.y)) {}

OV_BIND_CLASS(TextAreaStateEvent, ElementEvent, "TextAreaStateEvent") {
    members.accessor<&TextAreaStateEvent::state_>("state")
        .accessor<&TextAreaStateEvent::start_x_>("startX")
        .accessor<&TextAreaStateEvent::start_y_>("startY")
        .accessor<&TextAreaStateEvent::end_x_>("endX")
        .accessor<&TextAreaStateEvent::end_y_>("endY");
}

OV_BIND_CLASS(FileScriptBinding, script::ScriptBinding, "FileScriptBinding") {
    members.accessor<&FileScriptBinding::full_path>("fullPath")
        .accessor<&FileScriptBinding::name>("name")
        .accessor<&FileScriptBinding::type>("type")
        .accessor<&FileScriptBinding::size>("size")
        .accessor<&FileScriptBinding::last_modified>("lastModified");
}

// ---- Animations and slots ----

OV_BIND_CLASS(AnimationEvent, ElementEvent, "AnimationEvent") {
    members.accessor<&AnimationEvent::name_>("name");
}

OV_BIND_CLASS(TransitionEvent, ElementEvent, "TransitionEvent") {
    members.accessor<&TransitionEvent::name_>("name");
}

OV_BIND_CLASS(LottieEvent, ElementEvent, "LottieEvent") {
    members.accessor<&LottieEvent::current_frame_>("currentFrame");
}

OV_BIND_CLASS(SlotAttachmentScriptBinding, script::ScriptBinding, "SlotAttachmentScriptBinding") {
    members.accessor<&SlotAttachmentScriptBinding::src_>("src")
        .accessor<&SlotAttachmentScriptBinding::handle_>("handle");
}

// ---- Classes that pages know by name, but of which the engine makes no objects ----

class DataEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(DataEvent);

private:
    script::ScriptVar data_;
    int32_t count_ = 0;
    int32_t index_ = 0;
};

OV_BIND_CLASS(DataEvent, ElementEvent, "DataEvent") {
    members.accessor<nullptr, &DataEvent::data_>("data")
        .accessor<nullptr, &DataEvent::count_>("count")
        .accessor<&DataEvent::index_>("index");
}

class TemplateLoadEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(TemplateLoadEvent);

private:
    script::ScriptVar data_;
};

OV_BIND_CLASS(TemplateLoadEvent, ElementEvent, "TemplateLoadEvent") {
    members.accessor<&TemplateLoadEvent::data_>("data");
}

}  // namespace orvane
