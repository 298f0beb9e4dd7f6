// When the style passes let an element share its computed style with others, and how a child takes over
// what a pass gave a sibling like it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/html/animation/AnimationComponent.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

// An element whose animations or transitions write its style on every frame keeps a record of its own, so
// that a frame copies nothing.
inline bool may_share_styles(const H5ElementTag& element) {
    const AnimationComponent* component = element.get_animation_component();
    return !component || !component->holds_values();
}

enum class StylePass : uint8_t { Layout, Render };

// What a style pass gave the last few children of one element, and the children of those. Each pass reads
// only the element's declarations, those of its ancestors, its kind, tag and font, whether it holds only
// text, and the record that it had; a child that has all of these the same as a sibling takes the sibling's
// result and skips the pass's reading. So does a grandchild whose parent took over a sibling's result, or
// gave its own, in the same pass: the two parents' children read the same ancestors, and the grandchild takes
// what that pass gave an alike child of either. Children that read their size from attributes (pictures), a
// transform that depends on their box, or images that they load themselves are left out. One table lives on
// the stack of each walk over an element's children, and holds what it compares (declarations and records),
// so that nothing it points at can be freed and made again at the same address while it lives.
class StyleDonors {
public:
    // Fewer children than this are not worth a table.
    static constexpr size_t kFewestChildren = 8;

    explicit StyleDonors(const H5ElementTag& parent);
    ~StyleDonors();
    StyleDonors(const StyleDonors&) = delete;
    StyleDonors& operator=(const StyleDonors&) = delete;

    // The table of the walk over `child`'s siblings, or over its parent's, if one is open for it.
    static StyleDonors* of_parent_of(const H5ElementTag& child);

    // The record that `pass` gave a sibling or cousin like `element`, and its font, or null.
    struct Result {
        const H5CSSStyles* record = nullptr;
        const FontRecord* font = nullptr;
    };
    Result find(StylePass pass, const H5ElementTag& element);
    // After `pass` gave `element` its present record, starting from `before`, on which the caller took a
    // hold (SharedStyles::retain) before the pass, and which the table now keeps or lets go of.
    void add(StylePass pass, const H5ElementTag& element, const H5CSSStyles* before);

    // While `parent`, whose record `pass` has just found or added in `donors`, walks its children in that
    // pass without a table of their own, they find and add what the children of parents like it came out
    // with. Elsewhere it does nothing.
    class Cousins {
    public:
        Cousins(StyleDonors* donors, const H5ElementTag& parent, StylePass pass);
        ~Cousins();
        Cousins(const Cousins&) = delete;
        Cousins& operator=(const Cousins&) = delete;

    private:
        StyleDonors* donors_ = nullptr;
    };

    // Runs `walk` over `parent`'s `children` in `pass`: with a table of their own if there are enough of
    // them, or else with what `donors`, the table of `parent` and its siblings, keeps of their cousins.
    template <typename Walk>
    static void walk_children(const H5ElementTag& parent, size_t children, StyleDonors* donors,
                              StylePass pass, Walk&& walk) {
        if (children >= kFewestChildren) return with_table(parent, walk);
        const Cousins cousins(donors, parent, pass);
        walk();
    }

    // Out of line, as the table is large and the caller's frame is on the stack once for each level of the
    // tree.
    template <typename Walk>
    [[gnu::noinline]] static void with_table(const H5ElementTag& parent, Walk& walk) {
        const StyleDonors table(parent);
        walk();
    }

private:
    struct Donor {
        // Declared, so that whether a donor can be made is known before the enclosing class is complete.
        Donor() {}

        StylePass pass = StylePass::Layout;
        bool only_text_children = false;
        ObjectPtr<H5Element> element;
        const H5CSSStyles* before = nullptr;
        const H5CSSStyles* after = nullptr;
        FontRecord font;
        // The element's declared style as it was: a store that is held is copied before any write, so this
        // one stays as it is. Null for no declarations and no border.
        ObjectPtr<H5Style> declarations;
    };

    // Made as they are needed: most walks restyle no child.
    template <size_t N>
    struct Donors {
        std::array<std::optional<Donor>, N> slots;
        size_t next = 0;

        void clear();
    };

    static bool may_take_over(StylePass pass, const H5ElementTag& element);
    static bool matches(const Donor& donor, StylePass pass, const H5ElementTag& element);
    template <size_t N>
    static void put(Donors<N>& donors, StylePass pass, const H5ElementTag& element,
                    const H5CSSStyles* before);
    // The children's donors of the sibling whose walk is open, for `element`, or null.
    Donors<8>* cousins_for(const H5ElementTag& element);

    const H5ElementTag& parent_;
    StyleDonors* outer_;
    Donors<4> siblings_;
    // What each sibling donor's children came out with, in the same pass: room for a few kinds of child,
    // each in a few variants.
    std::array<Donors<8>, 4> cousins_;
    // The sibling that the last find or add met, its slot and the pass.
    const H5ElementTag* last_ = nullptr;
    size_t last_slot_ = 0;
    StylePass last_pass_ = StylePass::Layout;
    // The sibling whose children are being walked, and its slot.
    const H5ElementTag* open_ = nullptr;
    size_t open_slot_ = 0;
};

}  // namespace orvane
