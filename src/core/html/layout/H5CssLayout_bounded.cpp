// Dirty nodes and the layout run, which lays out first, each where it stands, the nodes whose boxes no change
// inside them can move or resize.
#include <yoga/YGNode.h>
#include <yoga/Yoga.h>
#include <yoga_ext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/public/NeverDestroyed.h"
#include "core/html/dom/H5Element.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/layout/layout_nodes.h"

namespace orvane {

std::vector<H5CssLayout*> waiting_in_place;
std::unordered_map<const H5CssLayout*, Size>& root_spaces() {
    static NeverDestroyed<std::unordered_map<const H5CssLayout*, Size>> spaces;
    return *spaces;
}

namespace {

bool is_pixels(const YGValue& value) {
    return value.unit == YGUnitPoint && value.value >= 0;
}

bool is_pixels_or_unset(const YGValue& value) {
    return value.unit == YGUnitUndefined || value.unit == YGUnitPoint;
}

// Whether yoga lines the node's children up by their baselines, which reads every child's baseline, not only
// those it aligns so. A clean node answers as at its last layout: a change to a child that could change the
// answer leaves the node dirty.
bool is_baseline_layout(YGNode& node) {
    const YGStyle& style = node.getStyle();
    if (style.flexDirection() != YGFlexDirectionRow && style.flexDirection() != YGFlexDirectionRowReverse)
        return false;
    if (style.alignItems() == YGAlignBaseline) return true;
    if (!node.isDirty()) return node.getLayoutInputs().baselineLayout;
    // The list may hold empty slots.
    return std::ranges::any_of(node.getChildren(), [](const YGNodeRef child) {
        return child && child->getStyle().positionType() == YGPositionTypeRelative &&
               child->getStyle().alignSelf() == YGAlignBaseline;
    });
}

// A tree is laid out from a node that may have an owner itself, as the body does.
bool lies_below(const YGNode* node, const YGNode* root) {
    for (node = node->getOwner(); node; node = node->getOwner()) {
        if (node == root) return true;
    }
    return false;
}

// Whether a node above the given one, up to the root, is dirty: the layout from the root then goes through
// it, and may hand the nodes below other sizes than their last layout had.
bool has_dirty_ancestor(const YGNode* node, const YGNode* root) {
    for (node = node->getOwner(); node && node != root; node = node->getOwner()) {
        if (node->isDirty()) return true;
    }
    return node && node->isDirty();
}

}  // namespace

void H5CssLayout::mark_dirty() {
    mark_dirty_from(node());
}

// A dirty node's owner is dirty too, but for a node that waits to be laid out in place, whose own box the
// change may now move. A node below a hidden one stays dirty, and a change there reaches no further.
void H5CssLayout::mark_style_dirty() {
    YGNode* node = this->node();
    if (!node->isDirty()) {
        node->setDirty(true);
        node->setLayoutComputedFlexBasis(YGFloatOptional());
    } else if (!waiting_) {
        return;
    }
    mark_dirty_from(node->getOwner());
}

// What yoga does to mark a node and its ancestors dirty, but for the stop at a node that bounds the layout. A
// dirty node has dirty ancestors up to the root or to a node that waits to be laid out in place, so the climb
// also ends at the first node that is dirty already.
void H5CssLayout::mark_dirty_from(YGNode* node) {
    for (; node && !node->isDirty(); node = node->getOwner()) {
        node->setDirty(true);
        node->setLayoutComputedFlexBasis(YGFloatOptional());
        H5CssLayout& layout = layout_of(node);
        if (!layout.bounds_layout()) continue;
        if (!layout.waiting_) {
            layout.waiting_ = true;
            waiting_in_place.push_back(&layout);
        }
        // The ancestors' elements would each have been told by yoga; their frame must still come down here.
        layout.element().mark_need_update();
        return;
    }
}

bool H5CssLayout::bounds_layout() const {
    const YGNode* node = this->node();
    const YGStyle& style = node->getStyle();
    if (!node->getOwner() || style.display() == YGDisplayNone) return false;
    // Yoga sizes a node by its minimum where it equals its maximum, so each of the three is in pixels or
    // unset.
    for (const YGDimension axis : kYogaAxis) {
        if (!is_pixels(style.dimensions()[axis]) || !is_pixels_or_unset(style.minDimensions()[axis]) ||
            !is_pixels_or_unset(style.maxDimensions()[axis])) {
            return false;
        }
    }
    // A set flex basis sizes the node along its owner's main axis in place of its width or height. Yoga keeps
    // the basis it worked out first, which comes from the width or height where the owner's size was not
    // known yet, until the node is dirty: the owner's layout then changes with the node's content.
    const YGUnit basis = node->resolveFlexBasisPtr().unit;
    if (basis != YGUnitAuto && basis != YGUnitUndefined) return false;
    // A baseline comes from the content; a hidden ancestor lays out nothing below it.
    for (YGNode* owner = node->getOwner(); owner; owner = owner->getOwner()) {
        if (owner->getStyle().display() == YGDisplayNone || is_baseline_layout(*owner)) return false;
    }
    return true;
}

bool H5CssLayout::is_dirty() const {
    return node()->isDirty();
}

void H5CssLayout::calculate(float width, float height) {
    // The first space is new, as against one of -1 by -1.
    const Size available{width, height};
    Size& space = root_spaces().try_emplace(this, Size{-1, -1}).first->second;
    has_space_ = true;
    if (std::exchange(space, available) != available) mark_dirty();
    close_all_empty_slots();
    lay_out_waiting_in_place();
    if (is_dirty()) YGNodeCalculateLayout(node(), width, height, YGDirectionLTR);
}

// Before the layout from the root, which reads the baselines and boxes below these nodes as they are now.
void H5CssLayout::lay_out_waiting_in_place() {
    if (waiting_in_place.empty()) return;
    const auto done = [](H5CssLayout* layout) {
        layout->waiting_ = false;
        return true;
    };
    // Laying a node out calls back into no element but to measure, which changes no tree.
    bool owners_marked = false;
    std::erase_if(waiting_in_place, [&](H5CssLayout* layout) {
        YGNode* node = layout->node();
        YGNode* owner = node->getOwner();
        // A node that was laid out since, or whose owner is dirty too, is laid out with the tree.
        if (!node->isDirty() || !owner || owner->isDirty()) return done(layout);
        if (!lies_below(node, this->node())) return node == this->node() && done(layout);
        // Where the tree is laid out through an ancestor anyway, the node is laid out with it: its subtree,
        // laid out in place for the sizes of the last layout, would answer the new sizes from answers cached
        // for the old ones, which yoga takes for any size close enough or any looser bound.
        if (!has_dirty_ancestor(owner, this->node())) {
            const auto& size = node->getLayout().dimensions;
            const std::array before{size[YGDimensionWidth], size[YGDimensionHeight]};
            if (layout->bounds_layout() && YGNodeLayoutInPlace(node)) {
                layout->element().request_placement();
                // The box holds by what bounds_layout checks; where it did not, the tree around it is laid
                // out too. The node stays listed until the others have been laid out.
                if (std::bit_cast<uint64_t>(before) ==
                    std::bit_cast<uint64_t>(std::array{size[YGDimensionWidth], size[YGDimensionHeight]}))
                    return false;
            }
        }
        owner->markDirtyAndPropogate();
        owners_marked = true;
        return done(layout);
    });
    // A node laid out in place below one that a later node's new size left dirty is laid out with the tree.
    std::erase_if(waiting_in_place, [&](H5CssLayout* layout) {
        YGNode* node = layout->node();
        if (node == this->node() || !lies_below(node, this->node())) return false;
        if (owners_marked && has_dirty_ancestor(node, this->node())) node->markDirtyAndPropogate();
        return done(layout);
    });
}

}  // namespace orvane
