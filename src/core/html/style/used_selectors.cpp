#include "core/html/style/used_selectors.h"

#include <algorithm>
#include <new>

namespace orvane {

// For a few shared lists, the list that an element last came out with when it left one: the next alike
// element mostly comes out the same. A hint only: a list is shared only when its rules are the same.
struct UsedSelectors::NextLists {
    struct Slot {
        const void* from = nullptr;
        List* next = nullptr;  // held
    };
    // A few for each value of the top bits of the address they come from, the latest first.
    static constexpr size_t kSets = 8;
    static constexpr size_t kWays = 4;
    using Set = std::array<Slot, kWays>;

    ~NextLists() {
        for (Set& set : sets) {
            for (Slot& slot : set) let_go(slot.next);
        }
    }

    // Holds `next` as the list that comes from `from`.
    void remember(const void* from, List* next) {
        Set& set = set_for(from);
        let_go(set.back().next);
        std::shift_right(set.begin(), set.end(), 1);
        ++next->holders;
        set.front() = {from, next};
    }

    Set& set_for(const void* from) {
        return sets[(reinterpret_cast<uintptr_t>(from) * 0x9e3779b97f4a7c15) >> 61];
    }

    std::array<Set, kSets> sets;
    static_assert(kSets == 1u << (64 - 61));
};

namespace {

// The least room a list grows to.
constexpr uint32_t kUsedSelectorsAtOnce = 2;

}  // namespace

UsedSelectors::NextLists& UsedSelectors::next_lists() {
    thread_local NextLists lists;
    return lists;
}

UsedSelectors::List* UsedSelectors::make_list(std::span<const UsedSelector> items, uint32_t capacity) {
    void* room = ::operator new(sizeof(List) + capacity * sizeof(UsedSelector));
    List* list =
        new (room) List{.holders = 1, .size = static_cast<uint32_t>(items.size()), .capacity = capacity};
    std::ranges::copy(items, list->items());
    return list;
}

void UsedSelectors::let_go(List* list) {
    if (list && --list->holders == 0) ::operator delete(list);
}

void UsedSelectors::let_go() {
    let_go(list_);
    list_ = nullptr;
}

void UsedSelectors::make_own(uint32_t count, uint32_t capacity) {
    List* own = make_list(items().first(count), capacity);
    let_go();
    list_ = own;
}

void UsedSelectors::push_back(const UsedSelector& used) {
    // Only an element's own list is written, which done() made or left.
    if (list_->size == list_->capacity)
        make_own(list_->size, std::max(list_->capacity * 2, kUsedSelectorsAtOnce));
    list_->items()[list_->size++] = used;
}

void UsedSelectors::share(const UsedSelectors& other) {
    if (list_ == other.list_) return;
    let_go();
    list_ = other.list_;
    if (list_) ++list_->holders;
}

void UsedSelectors::set_applied(size_t index, bool applied) {
    if (list_->items()[index].applied == applied) return;
    if (list_->holders != 1) make_own(list_->size, list_->capacity);
    list_->items()[index].applied = applied;
}

UsedSelectors::Rebuild::Rebuild(UsedSelectors& used) : used_(used) {
    if (!used_.list_) {
        // Made once the rules are known: with the room they take, or as a list that another holds.
        mode_ = Mode::Apart;
    } else if (used_.list_->holders != 1) {
        mode_ = Mode::Agreeing;
        agree_ = used_.list_->items();
        agree_end_ = agree_ + used_.list_->size;
    } else {
        // A list of its own is written over in place, with the room it has.
        used_.list_->size = 0;
    }
}

void UsedSelectors::Rebuild::leave_shared_list() {
    const auto agreed = static_cast<uint32_t>(agree_ - used_.list_->items());
    agree_ = agree_end_ = nullptr;
    if (agreed > kApartRoom) {
        // More rules agreed than `apart_` has room for: the rest go into a list of the element's own.
        used_.make_own(agreed, 2 * agreed);
        mode_ = Mode::InPlace;
        return;
    }
    mode_ = Mode::Apart;
    count_ = agreed;
    std::copy_n(used_.list_->items(), count_, apart_.begin());
}

void UsedSelectors::Rebuild::add_other(const UsedSelector& used) {
    if (mode_ == Mode::Agreeing) leave_shared_list();
    if (mode_ == Mode::InPlace) {
        used_.push_back(used);
        return;
    }
    if (count_ == kApartRoom) {
        List* own = make_list(apart_, 2 * kApartRoom);
        used_.let_go();
        used_.list_ = own;
        mode_ = Mode::InPlace;
        used_.push_back(used);
        return;
    }
    apart_[count_++] = used;
}

void UsedSelectors::Rebuild::finish() {
    if (mode_ == Mode::Agreeing) leave_shared_list();
    if (mode_ == Mode::InPlace) return;
    mode_ = Mode::InPlace;
    const std::span<const UsedSelector> rules = std::span(apart_).first(count_);
    if (rules.empty()) {
        used_.let_go();
        return;
    }

    NextLists& lists = next_lists();
    NextLists::Set& set = lists.set_for(used_.list_);
    const auto found = std::ranges::find_if(set, [this, rules](const NextLists::Slot& slot) {
        return slot.next && slot.from == used_.list_ && std::ranges::equal(slot.next->items_view(), rules);
    });
    if (found != set.end()) {
        // The latest first: a hint that alike elements keep finding stays while odd ones push others out.
        std::rotate(set.begin(), found, found + 1);
        ++set.front().next->holders;
        used_.let_go();
        used_.list_ = set.front().next;
        return;
    }
    List* made = make_list(rules, static_cast<uint32_t>(rules.size()));
    lists.remember(used_.list_, made);
    // A restyle that comes back, as a class turned off again does, finds the list that it left.
    if (used_.list_) lists.remember(made, used_.list_);
    used_.let_go();
    used_.list_ = made;
}

}  // namespace orvane
