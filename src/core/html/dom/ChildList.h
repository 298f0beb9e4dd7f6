// The children of an element, in order. Taking a child off the front costs as little as taking one off the
// back: the list keeps the room that the first children leave, and a child in the middle moves the shorter
// side of the list.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/html/dom/H5Element.h"

namespace orvane {

class ChildList {
public:
    using value_type = ObjectPtr<H5Element>;
    using Storage = std::vector<value_type>;
    using iterator = Storage::iterator;
    using const_iterator = Storage::const_iterator;
    using reverse_iterator = Storage::reverse_iterator;
    using const_reverse_iterator = Storage::const_reverse_iterator;

    iterator begin() { return items_.begin() + start_; }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin() + start_; }
    const_iterator end() const { return items_.end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_t size() const { return items_.size() - start_; }
    bool empty() const { return items_.size() == start_; }
    const value_type& operator[](size_t index) const { return items_[start_ + index]; }
    value_type& operator[](size_t index) { return items_[start_ + index]; }
    const value_type& front() const { return items_[start_]; }
    const value_type& back() const { return items_.back(); }
    operator std::span<const value_type>() const { return std::span(items_).subspan(start_); }

    void reserve(size_t count) { items_.reserve(start_ + count); }

    iterator insert(const_iterator position, value_type child) {
        if (position == begin() && start_ > 0) {
            items_[--start_] = std::move(child);
            return begin();
        }
        return items_.insert(position, std::move(child));
    }

    iterator erase(const_iterator position) {
        const auto index = static_cast<size_t>(position - begin());
        if (size() == 1) {
            items_.clear();
            start_ = 0;
            return end();
        }
        if (index >= size() / 2) return items_.erase(position);
        // The children before it move back by one, into the place that it leaves.
        const iterator place = begin() + static_cast<ptrdiff_t>(index);
        std::move_backward(begin(), place, place + 1);
        items_[start_++].reset();
        // Once the room at the front is as large as the rest, the rest moves to the front: every child is
        // then moved at most once for each that left before it.
        if (start_ >= kLeastCompacted && start_ >= size()) compact();
        return begin() + static_cast<ptrdiff_t>(index);
    }

    // Leaves the list empty.
    std::vector<value_type> take() {
        compact();
        return std::exchange(items_, {});
    }

private:
    static constexpr uint32_t kLeastCompacted = 16;

    void compact() {
        items_.erase(items_.begin(), begin());
        start_ = 0;
    }

    Storage items_;
    uint32_t start_ = 0;  // items_ before it hold nothing
};

}  // namespace orvane
