#include "core/html/dom/PendingChildren.h"

#include <algorithm>

namespace orvane {

bool PendingChildren::by_slot(const H5Element* left, const H5Element* right) {
    return left->index_hint_ < right->index_hint_;
}

void PendingChildren::prune() {
    std::erase_if(children_, [](H5Element* child) {
        if (has_work(*child)) return false;
        child->flags_.pending = false;
        return true;
    });
}

void PendingChildren::sort() {
    std::sort(children_.begin(), children_.end(), by_slot);
    children_.erase(std::unique(children_.begin(), children_.end()), children_.end());
    sorted_ = true;
}

// Those added during a walk: the ones behind the walk stay for the next, in any order.
void PendingChildren::sort_from(size_t index) {
    std::sort(children_.begin() + static_cast<ptrdiff_t>(index), children_.end(), by_slot);
    sorted_ = false;
}

}  // namespace orvane
