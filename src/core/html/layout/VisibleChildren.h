// The children of an element with many that the paint's cull kept for one visible area, by their places in
// paint order: a paint under the same area walks only these, and leaves the others where they are. The
// element forgets the list when a child's window geometry or out-of-flow state changes, or its children or
// their paint order do.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/public/geometry.h"

namespace orvane {

class VisibleChildren {
public:
    // The number of children from which an element keeps the list: below it, the plain walk costs less.
    static constexpr size_t kFewestChildren = 32;

    // A paint that finds the list forgotten walks every child as before, and only once this many walks have
    // been paid for since it was forgotten does a walk record the list: what moves at every frame or two, as
    // an animation, is walked as before, and never pays for the recording.
    static constexpr uint32_t kWalksBeforeBuilding = 2;

    bool is_valid() const { return valid_; }
    // The children moved since the list was last recorded, and no walk has culled them since.
    bool moved_since_kept() const { return built_ && !valid_ && walks_ == 0; }
    // True when the list holds the children that pass the cull of `area`, in window coordinates.
    bool holds(const Rect& area) const { return valid_ && area == area_; }
    std::span<const uint32_t> places() const { return places_; }

    void forget() {
        valid_ = recording_ = false;
        walks_ = 0;
    }

    // For a walk over every child that culls against `area`. True when this walk records the list: it adds
    // each child that passes, in paint order, and finishes.
    bool start_walk(const Rect& area) {
        if (valid_) forget();  // The list was made for another area.
        if (walks_ < kWalksBeforeBuilding) {
            ++walks_;
            return false;
        }
        places_.clear();  // The room stays for the next recording.
        area_ = area;
        recording_ = true;
        return true;
    }
    void add(uint32_t place) { places_.push_back(place); }
    // A list that was forgotten during its walk stays forgotten.
    void finish() {
        valid_ = recording_;
        built_ |= valid_;
        recording_ = false;
    }

private:
    std::vector<uint32_t> places_;
    Rect area_;
    uint32_t walks_ = 0;  // since the list was last forgotten
    bool valid_ = false;
    bool recording_ = false;
    bool built_ = false;  // recorded once at least
};

}  // namespace orvane
