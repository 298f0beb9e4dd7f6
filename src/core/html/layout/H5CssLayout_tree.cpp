// The tree of layout nodes, which follows the element tree.
#include <yoga/YGNode.h>
#include <yoga/Yoga.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/html/layout/H5CssLayout.h"
#include "core/html/layout/layout_nodes.h"

namespace orvane {

std::vector<H5CssLayout*> with_empty_slots;

void H5CssLayout::insert_child(uint32_t index, H5CssLayout* child) {
    if (!child) return;
    child->detach();
    // Yoga aborts when a measured node gets a child, so a canvas's fallback content stays outside the tree.
    if (node()->hasMeasureFunc()) return;
    // An index counts children, not slots; appending leaves the empty slots where they are.
    if (index != kNotAChild) close_empty_slots();
    child->slot_ = std::min(index, static_cast<uint32_t>(node()->getChildren().size()));
    YGNodeInsertChild(node(), child->node(), child->slot_);
}

void H5CssLayout::append_child(H5CssLayout* child) {
    insert_child(kNotAChild, child);
}

void H5CssLayout::reserve_children(size_t count) {
    if (node()->hasMeasureFunc()) return;
    close_empty_slots();
    // Yoga offers no call for it, and its list of children is an ordinary vector of the node's own.
    const_cast<YGVector&>(node()->getChildren()).reserve(count);
}

void H5CssLayout::remove_child(H5CssLayout* child) {
    if (child && child->node()->getOwner() == node()) child->detach();
}

bool H5CssLayout::move_child_up(const H5CssLayout* child, const H5CssLayout* sibling, size_t index_bound) {
    if (!child || !sibling) return false;
    close_empty_slots();
    const YGVector& nodes = node()->getChildren();
    const auto start = nodes.rend() - static_cast<ptrdiff_t>(std::min(index_bound + 1, nodes.size()));
    const auto from = std::find(start, nodes.rend(), child->node());
    const auto to = std::find(from, nodes.rend(), sibling->node());
    if (to == nodes.rend()) return false;

    auto index = static_cast<uint32_t>(nodes.rend() - from - 1);
    for (auto shifted = from; shifted != to; ++shifted, --index)
        node()->replaceChild(nodes[index - 1], index);
    node()->replaceChild(child->node(), index);
    node()->markDirtyAndPropogate();
    return true;
}

void H5CssLayout::remove_all_children() {
    close_empty_slots();
    YGNodeRemoveAllChildren(node());
}

uint32_t H5CssLayout::index_of_child(const H5CssLayout* child) const {
    if (!child || child->node()->getOwner() != node()) return kNotAChild;
    close_empty_slots();
    const YGVector& children = node()->getChildren();
    return static_cast<uint32_t>(std::ranges::find(children, child->node()) - children.begin());
}

uint32_t H5CssLayout::child_count() const {
    close_empty_slots();
    return YGNodeGetChildCount(node());
}

bool H5CssLayout::has_parent() const {
    return node()->getOwner() != nullptr;
}

// Yoga would search the list from the front and move the rest of it, for each child that leaves. The last
// child leaves it, with the empty slots before it; any other leaves its slot empty.
void H5CssLayout::detach() {
    const YGNodeRef owner = node()->getOwner();
    if (!owner) return;
    const YGVector& children = owner->getChildren();
    const uint32_t slot = slot_in(*owner);
    if (slot + 1 == children.size()) {
        owner->removeChild(slot);
        while (!children.empty() && !children.back())
            owner->removeChild(static_cast<uint32_t>(children.size() - 1));
    } else {
        owner->replaceChild(static_cast<YGNodeRef>(nullptr), slot);
        H5CssLayout& parent = layout_of(owner);
        parent.empty_slots_ = true;
        if (!parent.listed_) {
            parent.listed_ = true;
            with_empty_slots.push_back(&parent);
        }
    }
    // The layout is no longer valid, nor are the measurements; their block is kept for the next ones, since
    // freeing it would cost a removal more than emptying it.
    YGLayout& layout = node()->getLayout();
    layout = YGLayout();
    node()->getCachedMeasurements().clear();
    node()->setOwner(nullptr);
    owner->markDirtyAndPropogate();
}

// The slot is written when the node is put into the list, and only a move of the others makes it stale. Then
// every node of the list is told its slot again, which costs as much as that move did.
uint32_t H5CssLayout::slot_in(const YGNode& owner) const {
    const YGVector& children = owner.getChildren();
    if (slot_ < children.size() && children[slot_] == node()) return slot_;
    for (uint32_t slot = 0; slot < children.size(); ++slot) {
        if (children[slot]) layout_of(children[slot]).slot_ = slot;
    }
    return slot_;
}

// Before the node's own list is read or changed in any other way.
void H5CssLayout::close_empty_slots() const {
    if (!empty_slots_) return;
    empty_slots_ = false;
    const YGVector& children = node()->getChildren();
    uint32_t kept = 0;
    for (uint32_t slot = 0; slot < children.size(); ++slot) {
        if (!children[slot]) continue;
        if (slot != kept) node()->replaceChild(children[slot], kept);
        ++kept;
    }
    if (kept == 0) return node()->clearChildren();
    while (children.size() > kept) node()->removeChild(static_cast<uint32_t>(children.size() - 1));
}

// Before a layout, which reads the lists of all the nodes below its root.
void H5CssLayout::close_all_empty_slots() {
    for (H5CssLayout* layout : with_empty_slots) {
        layout->close_empty_slots();
        layout->listed_ = false;
    }
    with_empty_slots.clear();
}

}  // namespace orvane
