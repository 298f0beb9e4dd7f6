// The bit sets that describe a node: which classes it belongs to, and which work it is waiting for.
#pragma once

#include <cstdint>

namespace orvane {

// A node's kind mask is its class's own bit together with the bits of its bases, so testing for a base's bit
// accepts every subclass. Anchors, pseudo elements and plain tags have no bit of their own.
struct ElementKind {
    enum : uint32_t {
        Element = 1u << 0,
        Tag = 1u << 1,
        Div = 1u << 2,
        Script = 1u << 3,
        Body = 1u << 4,
        Html = 1u << 5,
        Head = 1u << 6,
        Image = 1u << 7,
        Text = 1u << 8,
        Style = 1u << 9,
        Input = 1u << 12,
        Link = 1u << 14,
        Comment = 1u << 15,
        Video = 1u << 16,
        Audio = 1u << 17,
        BR = 1u << 18,
        Meta = 1u << 19,
        TextField = 1u << 20,  // also a Div
        Canvas = 1u << 21,
        Lottie = 1u << 22,  // also an Image
        Slot = 1u << 23,
        Fragment = 1u << 24,
        TextArea = 1u << 25,
    };
};

// The kinds whose classes place themselves: they override apply_layout or on_box_changed. The layout pass
// calls these two of any other node by name, without reading its class's table from the node's first line,
// which the pass reads for nothing else. A text field is called by name too, where no other of these kinds
// is among its own. A class that overrides either names its own kind here, as the static_assert beside each
// override makes sure.
// The same for the style passes: the kinds whose classes override parse_layout_styles or
// parse_render_styles. The passes call those of any other tag by name.
inline constexpr uint32_t kOwnStyles =
    ElementKind::Script | ElementKind::Video | ElementKind::Input | ElementKind::TextArea;

inline constexpr uint32_t kOwnPlacement = ElementKind::Script | ElementKind::Style | ElementKind::Input |
                                          ElementKind::TextField | ElementKind::Lottie |
                                          ElementKind::TextArea;

// What the next update must redo. Each bit is cleared by the pass that does the work.
struct Dirty {
    enum : uint8_t {
        // The layout pass places the node again: it has been updated, or has asked for an update, since it
        // was last placed.
        Placement = 0x01,
        LayoutStyles = 0x02,  // parse_layout_styles
        RenderStyles = 0x04,  // parse_render_styles
        LayoutNode = 0x08,    // setup_yoga_style
        // The child list changed: `update` gives every child a find_styles_changes, once for all insertions.
        SiblingRules = 0x10,
        // Restyled for a class change above it, as it would be in the pass of the element whose class
        // changed: it starts no transitions of its own.
        ForAncestor = 0x20,
        // What the node or its subtree paints may have changed since the node was last painted. Set on the
        // node and its ancestors; the paint clears it.
        Paint = 0x40,
        // The animation step visits the node: it or a node below it was updated or asked for an update since
        // the last step, or holds what the step serves on every frame (see H5ElementTag::animate). Where it
        // is clear, the step skips the whole subtree.
        Animation = 0x80,
        Styles = LayoutStyles | RenderStyles,
    };
};
using DirtyMask = uint8_t;

// The result of matching a selector; 0 is no match.
enum MatchFlag : uint32_t {
    match_found = 1,
    match_pseudo_class = 2,  // holds only if a pseudo-class that was not evaluated holds
    match_before = 16,
    match_after = 32,
    match_other_pseudo_element = 64,
};
using MatchFlags = uint32_t;

// The values are those of the DOM's `nodeType`.
enum class NodeType : uint8_t { Element = 1, Text = 3, Comment = 8, Fragment = 11 };

// How the layout constrains one axis of a node that measures itself.
enum class MeasureMode : uint8_t { Undefined, Exactly, AtMost };

}  // namespace orvane
