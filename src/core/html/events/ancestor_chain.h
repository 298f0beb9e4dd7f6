// An element with its ancestors, held for a walk during which handlers may take the tree apart.
#pragma once

#include <vector>

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

using AncestorChain = std::vector<ObjectPtr<H5ElementTag>>;

// Innermost first. Empty for null and for a node that is no tag element.
inline AncestorChain ancestor_chain(H5Element* start) {
    AncestorChain chain;
    for (H5ElementTag* tag = start ? start->as_tag() : nullptr; tag; tag = tag->get_parent_element()) {
        chain.emplace_back(tag);
    }
    return chain;
}

}  // namespace orvane
