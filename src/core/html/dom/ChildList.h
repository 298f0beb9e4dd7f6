// The children of an element, in order. Taking a child off costs the same wherever it stands: the list keeps
// the room that its first children leave, pops its last child, and leaves the slot of any other empty. The
// empty slots are closed in one pass once they are as many as the children, or before the list is next read
// in place (an iterator, a span, an index), so that every reader sees the children and nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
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

    iterator begin() { return close_holes(), first_; }
    iterator end() { return close_holes(), items_.data() + items_.size(); }
    const_iterator begin() const { return close_holes(), first_; }
    const_iterator end() const { return close_holes(), items_.data() + items_.size(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // False when no child is a tag, only text, comments and the like, which the passes over tags leave
    // alone; true once a tag has joined the list, until the list is emptied.
    bool may_hold_tags() const { return holds_tags_; }
    // False when no child is a tag or has a layout node, which the layout pass would have nothing to take
    // from; true once such a child has joined the list or been given its layout node in it, until the list
    // is emptied.
    bool may_hold_layouts() const { return holds_layouts_; }
    // A child has just been given its layout node.
    void note_layout_made() { holds_layouts_ = true; }

    // What the cascade found of the tags below, the last time that it matched every child: whether each of
    // them, and each tag below them, would keep its match and declarations through any class change above
    // that no rule concerns it in, and a summary of their tags, classes and ids (see ClassChangeScope). A
    // change below that matching reads makes the summary stale, as does a child that joins.
    bool settled_below() const { return settled_below_; }
    uint32_t names_below() const { return names_below_; }
    void settle_below(uint32_t names) {
        settled_below_ = true;
        names_below_ = names & ((uint32_t{1} << kNameSummaryBits) - 1);
    }
    // Whether the summary held until now.
    bool unsettle() {
        const bool held = settled_below_;
        settled_below_ = false;
        return held;
    }
    static constexpr uint32_t kNameSummaryBits = 28;

    // These four read no slot in between, and so leave the empty ones as they are.
    size_t size() const { return static_cast<size_t>(items_.data() + items_.size() - first_) - holes_; }
    bool empty() const { return first_ == items_.data() + items_.size(); }
    const value_type& front() const { return *first_; }
    const value_type& back() const { return items_.back(); }

    const value_type& operator[](size_t index) const { return close_holes(), first_[index]; }
    value_type& operator[](size_t index) { return close_holes(), first_[index]; }
    operator std::span<const value_type>() const { return close_holes(), std::span(first_, size()); }
    // The children, or none while the list has empty slots: a look that must not change the list.
    std::span<const value_type> if_closed() const {
        return holes_ == 0 ? std::span(first_, size()) : std::span<const value_type>();
    }

    void reserve(size_t count);
    // Appending, the usual case, stays inline and leaves empty slots where they are.
    void insert(size_t index, H5Element* child) {
        if (index < size()) return insert_before(index, child);
        const size_t start = room();
        child->index_hint_ = static_cast<uint32_t>(items_.size());
        note_joining(*child);
        items_.emplace_back(child);
        first_ = items_.data() + start;
    }
    // `child` must be in the list; the caller keeps it alive.
    void erase(const H5Element& child);
    // Puts the child at `from` at `to`, which comes before it, and moves those between on by one.
    void move_up(size_t from, size_t to);
    // The place of `child`, which must be in the list.
    size_t index_of(const H5Element& child) const;
    // The same, unless that would first close empty slots.
    std::optional<size_t> index_if_closed(const H5Element& child) const {
        return holes_ == 0 ? std::optional(index_of(child)) : std::nullopt;
    }
    // Leaves the list empty.
    std::vector<value_type> take();
    // Makes the slot that each child keeps exact, so that the children can be ordered by it.
    void know_slots() const {
        if (!slots_known_) number_slots();
    }

private:
    size_t room() const { return static_cast<size_t>(first_ - items_.data()); }
    void note_joining(const H5Element& child) {
        holds_tags_ |= child.is_kind(ElementKind::Tag);
        holds_layouts_ |= child.takes_layout();
        settled_below_ = false;
    }
    void close_holes() const {
        if (holes_ != 0) [[unlikely]]
            compact();
    }
    void insert_before(size_t index, H5Element* child);
    size_t slot_of(const H5Element& child) const;
    void compact() const;
    void number_slots() const;

    // Reading closes the empty slots, which a const list does too. A walk reads first_, holes_ and the end of
    // items_, so these come first.
    mutable value_type* first_ =
        nullptr;                  // into items_; those before it are empty, and it and the last are not
    mutable uint32_t holes_ = 0;  // the empty slots after first_
    // Whether every child's slot is the one it keeps; a move of the others makes them stale.
    mutable bool slots_known_ : 1 = true;
    bool holds_tags_ : 1 = false;
    bool holds_layouts_ : 1 = false;
    bool settled_below_ : 1 = false;
    uint32_t names_below_ : kNameSummaryBits = 0;
    mutable std::vector<value_type> items_;
};

}  // namespace orvane
