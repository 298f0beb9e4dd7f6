// The keys under which nodes keep their event handlers. A key is at once the script property, the attribute
// whose text becomes the handler, and "on" followed by the event's type.
#pragma once

#include <string_view>

namespace orvane {

// Handlers of every node, in the order in which their attributes are compiled.
inline constexpr std::string_view kNodeHandlerKeys[] = {
    "onload", "onunload", "onerror", "onfocus", "onblur", "onfocusout", "onfocusin",
};

// The further handlers of tag elements, likewise.
inline constexpr std::string_view kTagHandlerKeys[] = {
    "onclick",
    "onmousemove",
    "onmouseup",
    "onmousedown",
    "onmouseover",
    "onmouseout",
    "onmouseenter",
    "onmouseleave",
    "ontransitionstart",
    "ontransitionend",
    "onanimationstart",
    "onanimationend",
    "onanimationiteration",
    "ondrag",
    "ondragstart",
    "ondragend",
    "ondragenter",
    "ondragleave",
    "ondragover",
    "ondrop",
    "onscroll",
    "onkeydown",
    "onkeypress",
    "onkeyup",
    "ontouchstart",
    "ontouchmove",
    "ontouchend",
    "ontouchcancel",
    "onwheel",
};

constexpr std::string_view event_type_of(std::string_view handler_key) {
    return handler_key.substr(2);
}

// Whether an event that nobody stopped goes on to the parent.
enum class Bubble : bool { No, Yes };

}  // namespace orvane
