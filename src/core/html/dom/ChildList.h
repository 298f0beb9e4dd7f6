// The children of an element, in order. Taking a child off the front costs as little as taking one off the
// back: the list keeps the room that the first children leave, and a child in the middle moves the shorter
// side of the list.
#pragma once

#include <cstddef>
#include <iterator>
#include <span>
#include <vector>

#include "core/html/dom/H5Element.h"

namespace orvane {

class ChildList {
public:
    using value_type = ObjectPtr<H5Element>;
    using iterator = value_type*;
    using const_iterator = const value_type*;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    ChildList() = default;
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    iterator begin() { return first_; }
    iterator end() { return items_.data() + items_.size(); }
    const_iterator begin() const { return first_; }
    const_iterator end() const { return items_.data() + items_.size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    size_t size() const { return static_cast<size_t>(end() - begin()); }
    bool empty() const { return begin() == end(); }
    const value_type& operator[](size_t index) const { return first_[index]; }
    value_type& operator[](size_t index) { return first_[index]; }
    const value_type& front() const { return *first_; }
    const value_type& back() const { return items_.back(); }
    operator std::span<const value_type>() const { return {begin(), size()}; }

    void reserve(size_t count);
    // Appending, the usual case, stays inline.
    iterator insert(const_iterator position, H5Element* child) {
        if (position != end()) return insert_before(position, child);
        const size_t start = room();
        items_.emplace_back(child);
        first_ = items_.data() + start;
        return end() - 1;
    }
    iterator erase(const_iterator position);
    // Leaves the list empty.
    std::vector<value_type> take();

private:
    size_t room() const { return static_cast<size_t>(first_ - items_.data()); }
    iterator insert_before(const_iterator position, H5Element* child);
    void compact();

    std::vector<value_type> items_;
    value_type* first_ = nullptr;  // into items_; those before it hold nothing
};

}  // namespace orvane
