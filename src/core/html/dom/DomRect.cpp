/*
 * Gives script a copy of an element's window box, taken once when the object is made, so a later
 * layout does not change the values that script reads from it.
 */
#include "core/html/dom/DomRect.h"

#include "core/html/dom/H5Element.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

ObjectPtr<DomRect> DomRect::create(H5Element* element) {
    auto result = make_object<DomRect>();
    if (element) result->set_rect(element->get_global_rect());
    return result;
}

OV_BIND_CLASS(DomRect, script::ScriptBinding, "DomRect") {
    // Named because each serves two properties: x and left, y and top.
    constexpr auto left = [](DomRect& self) { return self.rect().x; };
    constexpr auto top = [](DomRect& self) { return self.rect().y; };
    members.constructor<&DomRect::create>()
        .accessor<left>("x")
        .accessor<top>("y")
        .accessor<[](DomRect& self) { return self.rect().width; }>("width")
        .accessor<[](DomRect& self) { return self.rect().height; }>("height")
        .accessor<top>("top")
        .accessor<[](DomRect& self) { return self.rect().right(); }>("right")
        .accessor<[](DomRect& self) { return self.rect().bottom(); }>("bottom")
        .accessor<left>("left");
}

}  // namespace orvane
