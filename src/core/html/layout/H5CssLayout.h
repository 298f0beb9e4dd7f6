// An element's node in the flexbox tree. This folder is the only one that talks to yoga.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/public/geometry.h"
#include "common/public/km_alloc.h"
#include "core/html/css/H5CssDisplayTransition.h"
#include "core/html/css/H5CssLength.h"

struct YGNode;
class YGStyle;

namespace orvane {

class H5Element;
class H5ElementTag;

class H5CssLayout final : public TrackedAllocation {
public:
    // Layout nodes come from a pool of blocks that each start a cache line (see node_).
    static void* operator new(size_t size);
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void* block);
    static void operator delete(void*, void*) {}

    enum class Edge : uint8_t { Left, Top, Right, Bottom };
    enum class Axis : uint8_t { Width, Height };

    // When a node that measures itself is measured again: after every restyle, or only after mark_dirty().
    enum class Remeasure : bool { OnRequest, OnRestyle };

    static constexpr uint32_t kNotAChild = 0xFFFFFFFF;

    // The element owns its layout node and outlives it.
    explicit H5CssLayout(H5Element& element);
    ~H5CssLayout();

    H5CssLayout(const H5CssLayout&) = delete;
    H5CssLayout& operator=(const H5CssLayout&) = delete;

    // From now on the size comes from the element's `on_measure`, and the node takes no children.
    void enable_measure(Remeasure remeasure = Remeasure::OnRestyle);

    // ---- The tree. Null children are ignored, and a child that has a parent leaves it first. ----

    // An index past the end appends.
    void insert_child(uint32_t index, H5CssLayout* child);
    void append_child(H5CssLayout* child);
    // Makes room for `count` children ahead of appending them; a measured node takes none.
    void reserve_children(size_t count);
    void remove_child(H5CssLayout* child);
    // Puts `child`, whose index is at most `index_bound`, before an earlier sibling. False, with nothing
    // moved, when either is not a child.
    bool move_child_up(const H5CssLayout* child, const H5CssLayout* sibling, size_t index_bound);
    void remove_all_children();
    uint32_t index_of_child(const H5CssLayout* child) const;
    uint32_t child_count() const;
    bool has_parent() const;
    // Makes the node a root of its own.
    void detach();

    // ---- Style ----

    // Copies the element's computed layout values into the node. Values that did not change cause no layout.
    void setup_style(H5ElementTag& element);
    // Writes one offset without a style pass.
    void set_offset(Edge edge, const H5CssLength& offset);
    // The node's content changed, so it must be laid out again, and its ancestors up to the first whose box
    // no change inside it can move or resize (bounds_layout): that one is laid out where it stands.
    void mark_dirty();
    bool is_dirty() const;

    // Kept aside, by node: a layout node is made for nearly every element, and hardly any has these settings.
    const H5CssDisplayTransition& display_transition() const;
    void set_display_transition(const H5CssDisplayTransition& settings);

    // The size that a fixed element is laid out in: its own width and height, where a percentage refers to
    // the viewport and "auto" is 0.
    static Size fixed_size(const H5ElementTag& element);

    // ---- Layout ----

    // Lays out the tree below this node, unless it is clean and was last laid out in the same space. Results
    // are not rounded to whole pixels. The nodes below it that bound a change are laid out first, each where
    // it stands, and their elements asked to take their boxes.
    void calculate(float width, float height);
    // Whether the node's size and baseline are what its own style and its owner make of them, whatever lies
    // inside it: a width and a height in pixels, shown, and no ancestor that lines its children up by their
    // baselines, as that reads every child's. A change inside such a node moves nothing outside it.
    bool bounds_layout() const;
    // For a root that was laid out in `laid_out` but is shown in `target`: keeps a box that is placed by
    // `right` or `bottom` alone at that edge of the target.
    void keep_far_edge_anchor(Size laid_out, Size target);
    // The computed box, relative to the parent's. A size that was never computed keeps its previous value.
    Rect take_box();
    // Whether a layout run has computed the node since the last take_new_layout; a new node counts as
    // computed. A run that computes a node also computes its parent's, so a node whose flag is clear has no
    // node below it with the flag set.
    bool has_new_layout() const;
    bool take_new_layout();

    // What a pass over many elements asks the caches for ahead of reading it: the box that the layout pass
    // takes, or the style that an update compares with the element's.
    enum class Part : uint8_t { Box, Style };
    void ask_caches_for(Part part) const;

    float layout_position(Edge edge) const;
    float layout_size(Axis axis) const;
    // The computed box grown by the margins; one that is unset counts 0.
    Rect margin_box() const;

    // ---- For computed-style text. Lengths are pixels, and NaN when unset. ----

    float margin(Edge edge) const;
    float padding(Edge edge) const;
    float min_size(Axis axis) const;
    float max_size(Axis axis) const;
    float flex_grow() const;
    float flex_shrink() const;
    // The four margins as the shortest shorthand.
    std::string edges_text() const;
    std::string_view align_items_text() const;
    std::string_view align_content_text() const;
    std::string_view align_self_text() const;
    std::string_view justify_content_text() const;
    std::string_view flex_wrap_text() const;
    std::string_view position_type_text() const;

private:
    void apply_style(const YGStyle& style, H5ElementTag& element);
    // The node's own style changed, which may change its box: it is dirty, and so is its owner's content.
    void mark_style_dirty();
    static void mark_dirty_from(YGNode* node);
    void lay_out_waiting_in_place();
    uint32_t slot_in(const YGNode& owner) const;
    void close_empty_slots() const;
    static void close_all_empty_slots();
    H5Element& element() const;
    YGNode* node() const;

    // Right ahead of yoga's node, which starts with its flags and the computed size and place: the layout
    // pass that takes the box reads those and writes the applied size, all in the block's first 32 bytes.
    Size applied_size_;
    // Yoga's node, made in place, so that a layout node and its yoga node are one block of the heap. With
    // the applied size, what a layout reads of every node fills the block's first four cache lines, and the
    // node's lists of edges follow (see YGNode.h).
    alignas(8) mutable std::byte node_[432];
    // After the node, beside what a layout reads of hardly any node, in one byte.
    Remeasure remeasure_ : 1 = Remeasure::OnRequest;
    // A child that leaves a list but at its end leaves its slot empty, until the list is next read, changed
    // in another way, laid out or freed.
    mutable bool empty_slots_ : 1 = false;  // in the node's own list
    bool listed_ : 1 = false;               // among the nodes to be closed before a layout
    bool waiting_ : 1 = false;              // dirty below a clean owner, to be laid out where it stands
    bool has_space_ : 1 = false;            // laid out as a root, in the space that root_spaces keeps
    mutable uint32_t slot_ = 0;             // the last known slot in the owner's list; checked before use
};

}  // namespace orvane
