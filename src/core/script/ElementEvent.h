// The base of every event object, and the two events that the script layer fires itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/script/EventTarget.h"

namespace orvane {

struct EventPosition {
    // In the window.
    int32_t client_x = 0;
    int32_t client_y = 0;
    // In the target element.
    int32_t offset_x = 0;
    int32_t offset_y = 0;
    // The window's screen origin plus the offset position.
    int32_t screen_x = 0;
    int32_t screen_y = 0;
};

// An event never keeps its target alive. Script may keep the event, so it is always made by make_event().
class ElementEvent : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(ElementEvent);

    ElementEvent(EventTarget* target, std::string_view type, int32_t x = 0, int32_t y = 0);
    static ObjectPtr<ElementEvent> create(EventTarget* target, std::string_view type, int32_t x = 0,
                                          int32_t y = 0);

    // Null once the object is gone.
    EventTarget* target() const { return target_.get(); }
    void set_current_target(EventTarget* target) { current_target_ = WeakPtr<EventTarget>(target); }

    const std::string& type() const { return type_; }
    void set_type(std::string_view type) { type_ = type; }

    const EventPosition& position() const { return position_; }
    // Takes window coordinates; (0, 0) means "no position" and changes nothing.
    void set_position(int32_t x, int32_t y);

    // An event that does not bubble starts out stopped, and a cancelable one starts out prevented.
    void initEvent(std::string_view type, bool bubbles, bool cancelable);
    void stopPropagation() { cancel_bubble_ = true; }
    bool isPropagationStopped() const { return cancel_bubble_; }
    void preventDefault() { default_prevented_ = true; }
    bool defaultPrevented() const { return default_prevented_; }

private:
    WeakPtr<EventTarget> target_;
    WeakPtr<EventTarget> current_target_;
    std::string type_;
    EventPosition position_;
    bool cancel_bubble_ = false;
    bool default_prevented_ = false;
};

template <class T, class... Arguments>
ObjectPtr<T> make_event(Arguments&&... arguments) {
    return make_object<T>(std::forward<Arguments>(arguments)...);
}

// An uncaught script error. It has no target.
class ErrorEvent : public ElementEvent {
public:
    OV_SCRIPT_CLASS(ErrorEvent);

    explicit ErrorEvent(std::string_view message) : ElementEvent(nullptr, "error"), message_(message) {}

    const std::string& message() const { return message_; }

private:
    std::string message_;
};

// A text from the host or from a window.
class MessageEvent : public ElementEvent {
public:
    OV_SCRIPT_CLASS(MessageEvent);

    MessageEvent(EventTarget* target, std::string_view data, EventTarget* source)
        : ElementEvent(target, "message"), data_(data), source_(source) {}

    const std::string& data() const { return data_; }

private:
    std::string data_;
    WeakPtr<EventTarget> source_;
};

}  // namespace orvane
