#include "core/html/dom/ChildList.h"

#include <algorithm>
#include <utility>

namespace orvane {
namespace {

// Below this, the room at the front is not worth moving the rest for.
constexpr size_t kLeastCompacted = 16;

}  // namespace

void ChildList::reserve(size_t count) {
    const size_t start = room();
    items_.reserve(start + count);
    first_ = items_.data() + start;
}

ChildList::iterator ChildList::insert_before(const_iterator position, H5Element* child) {
    if (position == begin() && room() > 0) {
        *--first_ = ObjectPtr<H5Element>(child);
        return first_;
    }
    const size_t start = room();
    const auto index = position - items_.data();
    items_.emplace(items_.begin() + index, child);
    first_ = items_.data() + start;
    return items_.data() + index;
}

ChildList::iterator ChildList::erase(const_iterator position) {
    const auto index = static_cast<size_t>(position - begin());
    if (size() == 1) {
        items_.clear();
        first_ = items_.data();
        return end();
    }
    if (index >= size() / 2) {
        items_.erase(items_.begin() + (position - items_.data()));
        return first_ + index;
    }
    // The children before it move back by one, into the place that it leaves.
    std::move_backward(first_, first_ + index, first_ + index + 1);
    (first_++)->reset();
    // Once the room at the front is as large as the rest, the rest moves to the front: every child is then
    // moved at most once for each that left before it.
    if (room() >= kLeastCompacted && room() >= size()) compact();
    return first_ + index;
}

std::vector<ChildList::value_type> ChildList::take() {
    compact();
    first_ = nullptr;
    return std::exchange(items_, {});
}

void ChildList::compact() {
    items_.erase(items_.begin(), items_.begin() + static_cast<ptrdiff_t>(room()));
    first_ = items_.data();
}

}  // namespace orvane
