/*
 * Puts nodes in order under one parent, writing to the DOM only for those not already in place.
 */
#include "ext/DomCursor.h"

namespace orvane {

void DomCursor::place(H5Element& node) {
    // Script may have taken the next node away.
    if (!next || next->get_parent_element() != parent.get()) {
        parent->appendChild(&node);
        next = node.get_next_sibling();
    } else if (next == &node) {
        skip();
    } else {
        parent->insertBefore(&node, next.get());
    }
}

void DomCursor::remove(H5Element& node) {
    // Must come first, as the removed node no longer leads to its sibling.
    if (next == &node) skip();
    if (H5ElementTag* holder = node.get_parent_element()) holder->removeChild(&node);
}

void DomCursor::skip() {
    if (next) next = next->get_next_sibling();
}

}  // namespace orvane
