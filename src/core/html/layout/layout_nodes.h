// What the files of the layout node share: the element behind each yoga node, the tables from the engine's
// enumerations to yoga's, and the nodes that wait for work before the next layout.
#pragma once

#include <yoga/YGNode.h>
#include <yoga/Yoga.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "core/html/dom/H5Element.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane {

// Each table is indexed by the engine's enumeration of the same name.
inline constexpr YGEdge kYogaEdge[] = {YGEdgeLeft, YGEdgeTop, YGEdgeRight, YGEdgeBottom};
inline constexpr YGDimension kYogaAxis[] = {YGDimensionWidth, YGDimensionHeight};

template <typename Yoga, size_t Count, typename Enum>
constexpr Yoga to_yoga(const Yoga (&table)[Count], Enum value) {
    return table[static_cast<size_t>(value)];
}

inline H5Element& element_of(YGNodeRef node) {
    return *static_cast<H5Element*>(node->getContext());
}

// Every node of the tree is an element's own.
inline H5CssLayout& layout_of(YGNodeRef node) {
    return *element_of(node).get_layout();
}

// The nodes whose lists may hold empty slots, closed all together before a layout. Host thread only, like all
// layout.
extern std::vector<H5CssLayout*> with_empty_slots;

// The nodes that a change inside them left dirty below a clean owner, each laid out where it stands before
// the next layout of its tree. Host thread only.
extern std::vector<H5CssLayout*> waiting_in_place;

// The space that each node laid out as a root was last laid out in: the body's, and each fixed element's.
// Host thread only.
std::unordered_map<const H5CssLayout*, Size>& root_spaces();

}  // namespace orvane
