#include "core/html/dom/ChildList.h"

#include <algorithm>
#include <utility>

namespace orvane {
namespace {

// Below this, the empty slots are not worth moving the rest for.
constexpr size_t kLeastCompacted = 16;

}  // namespace

void ChildList::reserve(size_t count) {
    const size_t start = room();
    items_.reserve(start + holes_ + count);
    first_ = items_.data() + start;
}

void ChildList::insert_before(size_t index, H5Element* child) {
    close_holes();
    note_joining(*child);
    value_type* const place = first_ + index;
    if (index == 0 && room() > 0) {
        *--first_ = ObjectPtr<H5Element>(child);
        child->index_hint_ = static_cast<uint32_t>(room());
        return;
    }
    // The children behind it move on by one, and find their new slots when next asked.
    slots_known_ = false;
    const size_t start = room();
    const auto slot = static_cast<size_t>(place - items_.data());
    items_.emplace(items_.begin() + static_cast<ptrdiff_t>(slot), child);
    first_ = items_.data() + start;
    child->index_hint_ = static_cast<uint32_t>(slot);
}

// Each child knows its slot, which only a move of the others can change. When it does not match, every slot
// is written again, which costs as much as the move that made them stale.
size_t ChildList::slot_of(const H5Element& child) const {
    const size_t hint = child.index_hint_;
    if (hint < items_.size() && items_[hint].get() == &child) return hint;
    if (first_->get() == &child) return room();
    if (items_.back().get() == &child) return items_.size() - 1;
    number_slots();
    return child.index_hint_;
}

void ChildList::number_slots() const {
    for (size_t slot = room(); slot < items_.size(); ++slot) {
        if (items_[slot]) items_[slot]->index_hint_ = static_cast<uint32_t>(slot);
    }
    slots_known_ = true;
}

void ChildList::erase(const H5Element& child) {
    if (size() == 1) {
        items_.clear();
        first_ = items_.data();
        holes_ = 0;
        holds_tags_ = false;
        holds_layouts_ = false;
        return;
    }
    value_type* const place = items_.data() + slot_of(child);
    if (place == &items_.back()) {
        // The empty slots before it go with it; the first child holds its slot, so the loop stops there.
        items_.pop_back();
        for (; !items_.back(); --holes_) items_.pop_back();
    } else if (place == first_) {
        // The empty slots after it join the room; the last child stops the loop.
        (first_++)->reset();
        for (; !*first_; ++first_) --holes_;
    } else {
        place->reset();
        ++holes_;
    }
    // Once the room and the empty slots are as many as the children, the children move together: each is
    // moved at most once for each slot that was emptied since it was last moved.
    const size_t gaps = room() + holes_;
    if (gaps >= kLeastCompacted && gaps >= size()) compact();
}

void ChildList::move_up(size_t from, size_t to) {
    close_holes();
    value_type* const children = first_;
    for (size_t index = from; index > to; --index) {
        children[index].swap(children[index - 1]);
        children[index]->index_hint_ = static_cast<uint32_t>(room() + index);
    }
    children[to]->index_hint_ = static_cast<uint32_t>(room() + to);
}

size_t ChildList::index_of(const H5Element& child) const {
    close_holes();
    return slot_of(child) - room();
}

std::vector<ChildList::value_type> ChildList::take() {
    compact();
    first_ = nullptr;
    holds_tags_ = false;
    holds_layouts_ = false;
    return std::exchange(items_, {});
}

// The children keep their order and move to the front; each finds its new slot when next asked.
void ChildList::compact() const {
    value_type* const end = items_.data() + items_.size();
    value_type* in = first_;
    value_type* out = items_.data();
    if (in == out) {
        while (in != end && *in) ++in;
        out = in;
    }
    for (; in != end; ++in) {
        if (*in) (out++)->swap(*in);
    }
    if (out != in) slots_known_ = false;
    items_.erase(items_.begin() + (out - items_.data()), items_.end());
    first_ = items_.data();
    holes_ = 0;
}

}  // namespace orvane
