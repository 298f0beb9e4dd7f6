// The rules of the style sheet that matched an element, kept for the restyles that test them again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orvane {

class H5CssSelector;

// A rule of the style sheet that matched an element, or would in another dynamic state.
struct UsedSelector {
    // The sheet's selectors live as long as the document.
    const H5CssSelector* selector;
    bool applied;  // its declarations went into the element itself, not into a pseudo element

    friend bool operator==(const UsedSelector&, const UsedSelector&) = default;
};

// An element's used selectors, in cascade order. Alike elements hold one list: reading is free, and each
// write first gives the element a list of its own while another holds the same one. Lists and the elements
// that hold them belong to one thread.
class UsedSelectors {
public:
    UsedSelectors() = default;
    UsedSelectors(const UsedSelectors&) = delete;
    UsedSelectors& operator=(const UsedSelectors&) = delete;
    ~UsedSelectors() { let_go(); }

    std::span<const UsedSelector> items() const {
        return list_ ? std::span<const UsedSelector>(list_->items(), list_->size)
                     : std::span<const UsedSelector>();
    }

    // Holds the list of `other`, for an element that takes another's match as it is.
    void share(const UsedSelectors& other);
    void set_applied(size_t index, bool applied);

    // Writes the list anew, rule by rule; done() ends the match. A list that others hold stays shared as long
    // as the rules come out the same, and one that comes out otherwise is shared with an element that came
    // out the same way from the same list, so that restyling alike elements copies nothing.
    class Rebuild {
    public:
        explicit Rebuild(UsedSelectors& used);
        Rebuild(const Rebuild&) = delete;
        Rebuild& operator=(const Rebuild&) = delete;

        // Inline for the rules that agree with the shared list, which a restyle mostly meets.
        void add(const UsedSelector& used) {
            if (agree_ != agree_end_ && *agree_ == used) {
                ++agree_;
                return;
            }
            add_other(used);
        }
        void done() {
            if (mode_ != Mode::Agreeing || agree_ != agree_end_) finish();
        }

    private:
        enum class Mode : uint8_t {
            InPlace,   // into the element's own list
            Agreeing,  // the shared list stays as long as its rules agree, up to agree_
            Apart,     // into `apart_`, since the rules left the shared list; more go into a list of its own
        };
        static constexpr size_t kApartRoom = 16;

        void add_other(const UsedSelector& used);
        void finish();
        void leave_shared_list();

        UsedSelectors& used_;
        const UsedSelector* agree_ = nullptr;
        const UsedSelector* agree_end_ = nullptr;
        Mode mode_ = Mode::InPlace;
        uint32_t count_ = 0;  // in `apart_`
        std::array<UsedSelector, kApartRoom> apart_;
    };

private:
    // The rules follow the header in the same allocation.
    struct alignas(UsedSelector) List {
        uint32_t holders;
        uint32_t size;
        uint32_t capacity;

        UsedSelector* items() { return reinterpret_cast<UsedSelector*>(this + 1); }
        const UsedSelector* items() const { return reinterpret_cast<const UsedSelector*>(this + 1); }
        std::span<const UsedSelector> items_view() const { return {items(), size}; }
    };
    static_assert(sizeof(List) % alignof(UsedSelector) == 0);

    struct NextLists;
    static NextLists& next_lists();

    // A list of its own with the first `count` rules of the current one and room for `capacity`.
    void make_own(uint32_t count, uint32_t capacity);
    static List* make_list(std::span<const UsedSelector> items, uint32_t capacity);
    static void let_go(List* list);
    void push_back(const UsedSelector& used);
    void let_go();

    List* list_ = nullptr;
};

}  // namespace orvane
