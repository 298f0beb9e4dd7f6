/*
 * Describes to the binder how TestWindow, Widget and Button look to scripts. Each binding body
 * chains calls on members that tie a script name to a constructor, field, function or lambda,
 * passed as a template argument. The free functions above them serve as methods of Widget that
 * make converted and raw arguments visible to the tests.
 */
#include <numeric>

#include "unit/script/Widget.h"

namespace orvane {
namespace {

std::string describe_arguments(int32_t whole, uint32_t count, float real, bool flag, std::string_view text,
                               std::optional<int> maybe) {
    return testing::PrintToString(
        std::make_tuple(whole, count, real, flag, std::string(text), maybe.value_or(-1)));
}

int read_third_argument(script::CallStack& frame) {
    // A raw member gets the call frame instead of converted arguments. It reads index 2, the third
    // argument, and hands the result back through the frame.
    return frame.set_result(frame.get_string_arg(2));
}

}  // namespace

OV_BIND_CLASS(TestWindow, EventTarget, "TestWindow") {
    members.global_class().event_handler("onerror").method<&TestWindow::get_window_id>("windowId");
}

// Defined before its parent, on purpose.
OV_BIND_CLASS(Button, Widget, "Button") {
    members.constructor<&make_object<Button>>().field<&Button::pressed>("pressed");
}

OV_BIND_CLASS(Widget, EventTarget, "Widget") {
    using script::Magic;
    members.constructor<&make_object<Widget>>()
        .event_handlers({"onping"})
        .field<&Widget::label>("label")
        .accessor<&Widget::children>("children")
        .accessor<[](Widget& self) { return WeakPtr<Widget>(self.children.at(0)); }>("weakChild")
        .method<&Widget::append>("append")
        .method<[](Widget& self) { self.children.clear(); }>("clear")
        .method<[](Widget& self) { self.children.push_back(make_object<Widget>()); }>("grow")
        .method<[](Widget& self) {
            return self.dispatch_event("onping", *ElementEvent::create(&self, "ping"));
        }>("ping")
        .method<&describe_arguments>("describe")
        .method<&read_third_argument>("third")
        .static_method<[](std::vector<double> terms) { return std::reduce(terms.begin(), terms.end()); }>(
            "sum");
    // One pair of lambdas serves both properties. The row registered with each name comes back as
    // Magic, so "height" reaches sizes[1], which starts at 20.
    for (const int row : {0, 1}) {
        members.accessor<[](Widget& self, Magic size) { return self.sizes[size.value]; },
                         [](Widget& self, Magic size, int value) { self.sizes[size.value] = value; }>(
            row == 0 ? "width" : "height", row);
    }
}

}  // namespace orvane
