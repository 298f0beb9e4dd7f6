// The children of an element with many of them that may have work for the update, the layout or the animation
// pass, so that those passes visit these rather than every child. Host thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/html/dom/H5Element.h"

namespace orvane {

// Every child that asks for an update, a placement or an animation step is in the list, and so is every child
// without a layout node, which the layout pass always places; the list may hold more, and the same child
// twice. A child knows that it is in it by its `pending` flag. The list keeps the children in the order of
// their slots in the parent's list, which must be exact while it is kept: a change of the child list drops
// it.
class PendingChildren {
public:
    // Whether the child has work that a pass must come down to.
    static bool has_work(const H5Element& child) {
        return child.flags_.need_update || (child.dirty_ & (Dirty::Placement | Dirty::Animation)) != 0 ||
               !child.layout_;
    }

    size_t size() const { return children_.size(); }

    void add(H5Element& child) {
        child.flags_.pending = true;
        if (!children_.empty() && children_.back()->index_hint_ >= child.index_hint_) sorted_ = false;
        children_.push_back(&child);
    }
    // Forgets every child, and stops a walk that is going on. The children keep their flags, which the walk
    // that fills the list again writes anew.
    void clear() {
        children_.clear();
        sorted_ = true;
        ++generation_;
    }
    // Lets go of the children that have no work left.
    void prune();

    // Visits the children in the order of the parent's list, each once, and those that come to have work
    // during the walk when they lie behind the child visited last. False when the list was dropped during the
    // walk: the caller goes on with a walk of every child.
    template <typename Visit>
    bool walk(Visit visit) {
        if (!sorted_) sort();
        const uint32_t generation = generation_;
        uint32_t next_slot = 0;
        for (size_t index = 0; index < children_.size(); ++index) {
            H5Element& child = *children_[index];
            // Visited already, or added during the walk where the walk has passed.
            if (child.index_hint_ < next_slot) continue;
            next_slot = child.index_hint_ + 1;
            const size_t size = children_.size();
            visit(child);
            if (generation_ != generation) return false;
            if (children_.size() != size) sort_from(index + 1);
        }
        return true;
    }

    // What the parent's update last counted of its children.
    uint32_t out_of_flow = 0;  // children that are out of flow, or hold such a node
    uint32_t visible = 0;      // children whose own visibility is "visible"
    bool own_visible = false;  // the parent's own visibility, which its text children take

private:
    static bool by_slot(const H5Element* left, const H5Element* right);
    // Sorts by slot and drops the copies.
    void sort();
    void sort_from(size_t index);

    std::vector<H5Element*> children_;
    uint32_t generation_ = 0;
    bool sorted_ = true;
};

}  // namespace orvane
