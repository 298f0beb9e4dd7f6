// The position that a diff has reached among the children of one DOM element.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

// The element's own list and the lists of all components directly inside it share one cursor. Every node
// placed so far lies before it, in order, which is what keeps DOM order equal to vnode order.
struct DomCursor {
    ObjectPtr<H5ElementTag> parent;
    // The node before which the next one goes; null at the end.
    ObjectPtr<H5Element> next;

    // Writes nothing when the node is there already.
    void place(H5Element& node);
    // Takes the node out of whatever parent it has.
    void remove(H5Element& node);
    void skip();
};

}  // namespace orvane
