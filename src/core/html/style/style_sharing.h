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

// What a style pass gave the last few children of one element. Each pass reads only the element's
// declarations, those of its ancestors, its kind, tag and font, whether it holds only text, and the record
// that it had; a child that has all of these the same as a sibling takes the sibling's result and skips the
// pass's reading. Children that read their size from attributes (pictures), a transform that depends on their
// box, or images that they load themselves are left out. One table lives on the stack of each walk over an
// element's children, and holds what it compares (declarations and records), so that nothing it points at
// can be freed and made again at the same address while it lives.
class StyleDonors {
public:
    // Fewer children than this are not worth a table.
    static constexpr size_t kFewestChildren = 8;

    explicit StyleDonors(const H5ElementTag& parent);
    ~StyleDonors();
    StyleDonors(const StyleDonors&) = delete;
    StyleDonors& operator=(const StyleDonors&) = delete;

    // The table of the walk over `child`'s siblings, if one is open.
    static StyleDonors* of_parent_of(const H5ElementTag& child);

    // The record that `pass` gave a sibling like `element`, and its font, or null.
    struct Result {
        const H5CSSStyles* record = nullptr;
        const FontRecord* font = nullptr;
    };
    Result find(StylePass pass, const H5ElementTag& element) const;
    // After `pass` gave `element` its present record, starting from `before`, on which the caller took a
    // hold (SharedStyles::retain) before the pass, and which the table now keeps or lets go of.
    void add(StylePass pass, const H5ElementTag& element, const H5CSSStyles* before);

private:
    static constexpr size_t kMaxDeclarations = 16;

    struct Donor {
        // Declared, so that whether a donor can be made is known before the enclosing class is complete.
        Donor() {}

        StylePass pass = StylePass::Layout;
        bool only_text_children = false;
        ObjectPtr<H5Element> element;
        const H5CSSStyles* before = nullptr;
        const H5CSSStyles* after = nullptr;
        FontRecord font;
        uint8_t count = 0;
        std::array<ObjectPtr<H5PropertyValue>, kMaxDeclarations> declarations;
    };

    static bool may_take_over(StylePass pass, const H5ElementTag& element);
    bool matches(const Donor& donor, StylePass pass, const H5ElementTag& element) const;

    const H5ElementTag& parent_;
    StyleDonors* outer_;
    // Made as they are needed: most walks restyle no child.
    std::array<std::optional<Donor>, 4> donors_;
    size_t next_ = 0;
};

}  // namespace orvane
