// Script classes that use every feature of the binder, and count their living objects.
#pragma once

#include "unit/script/ScriptTest.h"

namespace orvane {

class Widget : public EventTarget {
public:
    OV_SCRIPT_CLASS(Widget);

    static inline int alive = 0;

    // Runs for a Button too, so alive counts both classes together.
    Widget() { ++alive; }
    ~Widget() override { --alive; }

    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override {
        EventTarget::gc_mark(runtime, mark);
        // Children are held from C++, where the collector can't see them. Marking them lets it
        // find cycles that run through this list, such as a widget appended to itself.
        for (const ObjectPtr<Widget>& child : children) child->mark_as_member(runtime, mark);
    }

    void place_event(EventPosition& position) override { position.offset_x = position.client_x - 10; }

    Widget* append(Widget* child) {
        // Null is not stored, and the script gets null back.
        if (child) children.emplace_back(child);
        return child;
    }

    std::string label;
    int sizes[2] = {10, 20};
    std::vector<ObjectPtr<Widget>> children;
};

class Button : public Widget {
public:
    OV_SCRIPT_CLASS(Button);

    bool pressed = false;
};

}  // namespace orvane
