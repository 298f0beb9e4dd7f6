// The children of an element with many, looked up by where they can be hit: the hit test asks only the
// children whose bounds hold the point, and those that may be hit anywhere, in the order in which it would
// walk all of them. The element builds it from its children in paint order, and forgets it with its hit
// bounds and its paint order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/public/geometry.h"

namespace orvane {

class ChildHitIndex {
public:
    // The number of children from which an element keeps an index: below it, the plain walk costs less.
    static constexpr size_t kFewestChildren = 32;

    // Building the index costs about as much as this many walks over every child. A hit test that finds the
    // index forgotten walks, and only once as many walks have been paid for since the index was last
    // forgotten is it built: what changes at every frame or two, as an animation or the hover that restyles,
    // is walked as before, and what stays costs at most twice what the walks alone would have.
    static constexpr uint32_t kWalksBeforeBuilding = 8;

    bool is_valid() const { return valid_; }
    void forget() {
        valid_ = false;
        walks_ = 0;
    }
    // True for the walks that come first, and counts each.
    bool walk_instead() {
        if (walks_ == kWalksBeforeBuilding) return false;
        ++walks_;
        return true;
    }

    // Starts a build, keeping the room of the last one. Children are added in paint order, each by its
    // place in that order.
    void clear();
    // Nothing below the child, nor the child, can be hit outside `bounds`, in window coordinates.
    void add_within(uint32_t child, const Rect& bounds);
    void add_anywhere(uint32_t child);
    // Sorts the children into cells; the index is valid from then on.
    void finish();

    // Calls `visit` with the place of each child that may be hit at `point`, from the last in paint order to
    // the first, until it returns something other than null, and returns that.
    template <typename Visit>
    auto find(Point point, Visit visit) const -> decltype(visit(uint32_t{})) {
        const std::span<const uint32_t> cell = cell_at(point);
        size_t in_cell = cell.size();
        size_t anywhere = anywhere_.size();
        // Both lists are in paint order: they are merged from the back.
        while (in_cell > 0 || anywhere > 0) {
            uint32_t child = 0;
            if (in_cell > 0 && (anywhere == 0 || boxes_[cell[in_cell - 1]].child > anywhere_[anywhere - 1])) {
                const Box& box = boxes_[cell[--in_cell]];
                if (!box.bounds.contains(point)) continue;
                child = box.child;
            } else {
                child = anywhere_[--anywhere];
            }
            if (auto found = visit(child)) return found;
        }
        return nullptr;
    }

private:
    struct Box {
        Rect bounds;
        uint32_t child = 0;
    };

    std::span<const uint32_t> cell_at(Point point) const;
    uint32_t column_at(float x) const;
    uint32_t row_at(float y) const;

    std::vector<Box> boxes_;           // in paint order
    std::vector<uint32_t> anywhere_;   // places in paint order
    std::vector<uint32_t> cell_ends_;  // where each cell's boxes end in `cells_`, row by row
    std::vector<uint32_t> cells_;      // indices into `boxes_`, in paint order within each cell
    Point origin_;
    float columns_per_unit_ = 0;
    float rows_per_unit_ = 0;
    uint32_t columns_ = 0;
    uint32_t rows_ = 0;
    uint32_t walks_ = 0;  // since the index was last forgotten
    bool valid_ = false;
};

}  // namespace orvane
