// The children of an element that rules over siblings may now match otherwise, since a sibling before them
// changed, came or went. The element's next update matches them again, once for all the changes of a frame.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orvane {

// A range of places in a child list, which the list's insertions and removals move with the children in it.
// It may hold more children than changed, never fewer.
class LaterSiblings {
public:
    static constexpr size_t kToTheEnd = SIZE_MAX;

    bool empty() const { return begin_ >= end_; }
    size_t begin() const { return begin_; }
    size_t end() const { return end_; }

    // Adds `count` places from `first` on, or all of them with kToTheEnd.
    void add(size_t first, size_t count) {
        const size_t last = count >= kToTheEnd - first ? kToTheEnd : first + count;
        const bool was_empty = empty();
        begin_ = was_empty ? first : std::min(begin_, first);
        end_ = was_empty ? last : std::max(end_, last);
    }
    // A child came to, or left, `index`.
    void inserted(size_t index) {
        if (empty()) return;
        if (index < begin_) ++begin_;
        if (index < end_ && end_ != kToTheEnd) ++end_;
    }
    void removed(size_t index) {
        if (empty()) return;
        if (index < begin_) --begin_;
        if (index < end_ && end_ != kToTheEnd) --end_;
    }
    void clear() { begin_ = end_ = 0; }

private:
    size_t begin_ = 0;
    size_t end_ = 0;
};

}  // namespace orvane
