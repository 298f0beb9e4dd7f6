// The base of every DOM node. It holds what all nodes have (links, names, geometry, update state) and
// declares the operations through which the document, the style engine, layout, painting and input work on
// any node. Most of them are neutral here; H5ElementTag and the element classes override them. Host thread
// only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/Atom.h"
#include "common/public/ClassStats.h"
#include "common/public/geometry.h"
#include "common/public/km_object.h"
#include "core/html/css/css_values.h"
#include "core/html/dom/element_events.h"
#include "core/html/dom/element_flags.h"
#include "core/html/style/style_keywords.h"
#include "core/script/EventTarget.h"

namespace orvane {

class AncestorFilter;
class CascadeAncestors;
class ElementEvent;
class H5CssLayout;
class H5Document;
class H5DocumentContainer;
class H5Element;
class H5ElementTag;
class H5PropertyValue;
class H5StyleSheet;
class H5Window;
class MutationObserverRegistration;
class TouchEvent;
struct FontRecord;
struct PaintContext;

using ElementList = std::vector<ObjectPtr<H5Element>>;

// An attribute's text, or nothing when the attribute is absent or is to be removed.
using AttributeValue = std::optional<std::string_view>;

// The name of the file that nodes were declared in, which the nodes of one file share.
class SourceName final : public ReferrenceObject<0> {
public:
    explicit SourceName(std::string_view name) : name_(name) {}

    const std::string& get() const { return name_; }

private:
    const std::string name_;
};

// The mutation observers that watch one node.
struct MutationRegistrations {
    MutationRegistrations();
    ~MutationRegistrations();

    std::vector<ObjectPtr<MutationObserverRegistration>> own;
    // Those of former ancestors, kept from the node's removal until their observer's next delivery.
    std::vector<ObjectPtr<MutationObserverRegistration>> transient;
};

class H5Element : public EventTarget {
public:
    static constexpr uint32_t kKindBit = ElementKind::Element;

    // OnDemand makes the layout node when a parent first lays the node out with its own, which a text
    // field, laying out its text itself, never does.
    enum class WithLayout : uint8_t { No, Yes, OnDemand };

    explicit H5Element(H5Document* document, WithLayout with_layout = WithLayout::Yes);
    ~H5Element() override;

    // ---- Identity ----

    OV_SCRIPT_CLASS(H5Element);

    uint32_t get_kind_mask() const { return kind_mask_; }
    bool is_kind(uint32_t kind_bit) const { return (kind_mask_ & kind_bit) != 0; }

    // The node as a T, or null. T names its own ElementKind bit as `kKindBit`.
    template <typename T>
    T* as() {
        return is_kind(T::kKindBit) ? static_cast<T*>(this) : nullptr;
    }
    template <typename T>
    const T* as() const {
        return is_kind(T::kKindBit) ? static_cast<const T*>(this) : nullptr;
    }
    // Defined in H5ElementTag.h.
    inline H5ElementTag* as_tag();
    inline const H5ElementTag* as_tag() const;

    NodeType get_node_type() const;
    // Comments are never painted, never hit and are no content of a scroll container.
    bool is_comment() const { return is_kind(ElementKind::Comment); }
    bool is_pseudo_element() const { return flags_.pseudo_element; }

    const std::string& get_tag_name() const { return *tag_name_; }
    virtual void set_tag_name(std::string_view name);
    // The copy of `name` that nodes share for the life of the process, or null once the table of shared names
    // is full and does not hold it. Safe on any thread.
    static const std::string* find_shared_tag_name(std::string_view name);
    // Names the node with one of those as it stands, which for a tag is in lower case.
    void set_shared_tag_name(const std::string& name);

    // The view is good until the node or its subtree changes. Only text, comments and tags hold any.
    virtual std::string_view get_text_content() { return {}; }
    virtual void set_text_content(std::string_view /*text*/) {}

    // ---- Links. A parent or document that is gone reads as null. ----

    H5ElementTag* get_parent_element() const { return parent_; }
    H5Document* get_document() const { return document_.get(); }
    H5DocumentContainer* get_container() const;
    H5Window* get_window() const;

    // Every kind of node counts as a sibling. All three take constant time, but for the first after a child
    // left the middle of the parent's list, which closes the list in one pass.
    size_t get_index_in_parent() const;  // 0 without a parent
    H5Element* get_previous_sibling() const;
    H5Element* get_next_sibling() const;

    // Asked of the parent about one of its children: whether no other child but text comes before it, or
    // after.
    virtual bool is_first_child(const H5Element& /*child*/) const { return false; }
    virtual bool is_last_child(const H5Element& /*child*/) const { return false; }

    // Neither counts the node itself, so the root is not "in" its document.
    bool is_descendant_of(const H5Element* ancestor) const;
    bool is_in_document() const;

    // A node that hangs below an html element keeps its handlers from the script collector.
    bool is_in_use() const override;

    // ---- Life cycle ----

    // Null for the nodes that cannot be copied.
    virtual ObjectPtr<H5Element> cloneNode(bool /*deep*/) { return nullptr; }
    // Reads the attributes once the node is built.
    virtual void parse_attributes();
    // Runs every time the node joins the document: turns handler attributes into handlers.
    virtual void init();
    virtual void on_content_changed() {}
    // The node is about to leave the tree. May run script.
    virtual void detach_from_document() {}
    // `init` has run at least once.
    bool is_initialised() const { return flags_.initialised; }

    // ---- Attributes. Only tag elements keep any. ----

    virtual void set_attribute(Atom /*name*/, AttributeValue /*value*/) {}
    // The view is good until the element's attributes change.
    virtual AttributeValue find_attribute(Atom /*name*/) const { return std::nullopt; }

    std::string_view get_attribute(Atom name, std::string_view fallback = {}) const {
        return find_attribute(name).value_or(fallback);
    }
    // Only the exact text "true" is true.
    bool get_attribute_bool(Atom name, bool fallback = false) const;
    int get_attribute_int(Atom name, int fallback = 0) const;
    bool hasAttribute(Atom name) const { return find_attribute(name).has_value(); }
    void removeAttribute(Atom name) { set_attribute(name, std::nullopt); }

    const std::string& get_id() const { return id_ ? *id_ : kNoId; }
    void set_id(std::string_view id);
    std::string_view get_class_attribute() const;
    void set_class_attribute(std::string_view classes);
    void set_style(std::string_view declarations);

    // ---- Updating. Only nodes that ask for it are updated, starting from the root. ----

    bool needs_update() const { return flags_.need_update; }
    // With `propagate` the request climbs to the root, and makes the paint of the node and its ancestors
    // stale; without, the caller marks the ancestors that need it.
    void mark_need_update(bool propagate = true);
    // What the node paints may have changed, and so has what its ancestors paint.
    void note_paint_change();

    bool is_dirty(DirtyMask mask) const { return (dirty_ & mask) != 0; }
    void clear_dirty(DirtyMask mask) { dirty_ &= static_cast<DirtyMask>(~mask); }
    void set_dirty(DirtyMask mask);
    // For the node and its whole subtree.
    void set_dirty_recursive(DirtyMask mask, bool propagate = true);
    // Something that matching or the cascade reads of the node changed: what its ancestors' child lists
    // know of the tags below them is stale (ChildList::settled_below).
    void note_change_for_cascade();

    // What an update changes is placed in the layout pass that follows.
    virtual void update(float /*dt*/) {
        flags_.need_update = false;
        dirty_ |= Dirty::Placement;
    }
    virtual void animate(double /*dt*/) {}

    // ---- Style ----

    // Which of the elements that a cascade reaches go through the style passes again.
    enum class Restyle : uint8_t {
        All,
        // Those whose declarations changed, and every element below one whose change may be inherited.
        Changed,
        // As Changed, and those that declare a value "inherit": an element above them changed.
        ChangedOrInheriting,
    };
    // Matches the sheet against the node and its subtree.
    void apply_stylesheet(const H5StyleSheet& sheet, Restyle restyle = Restyle::All);
    // The same, given the names of the elements above the node. A class that overrides it sets
    // `flags_.own_cascade`.
    virtual void cascade(const H5StyleSheet& /*sheet*/, const CascadeAncestors& /*ancestors*/,
                         Restyle /*restyle*/) {}
    // Tests the rules that matched last time again; true when that changed the styles.
    virtual bool find_styles_changes() { return false; }
    // True when the node has a z-index, so that its parent must sort its children.
    virtual bool parse_layout_styles(bool force);
    virtual void parse_render_styles(bool /*force*/) {}

    // The declaration in force, or null. The value "inherit", and with `inherit` a missing value, climb to
    // the parent.
    virtual const H5PropertyValue* find_style_property(Atom /*name*/, bool /*inherit*/) const {
        return nullptr;
    }
    std::string_view get_style_property(Atom name, bool inherit, std::string_view fallback = {}) const;
    virtual const FontRecord* get_font() const { return nullptr; }
    virtual int get_font_size() const { return 0; }
    virtual Display get_display() const { return Display::None; }
    virtual Overflow get_overflow() const { return Overflow::Visible; }
    virtual WhiteSpace get_white_space() const { return WhiteSpace::Normal; }
    // Unless `own_only` is set, "inherit" is resolved through the ancestors.
    virtual H5CssVisibility get_visibility(bool /*own_only*/) const { return H5CssVisibility::Hidden; }
    virtual bool is_fixed_position() const { return false; }
    virtual bool pointer_events_enabled() const { return true; }

    // ---- Layout ----

    // Null for nodes that take no room, and for those that make theirs on demand until they do.
    H5CssLayout* get_layout() const { return layout_.get(); }
    // The layout node that a parent's own is to hold: made now if it comes on demand.
    H5CssLayout* ensure_layout();
    // From now on the node's size comes from `on_measure`, and its baseline from `get_font_metric`.
    void enable_measure();
    virtual Size on_measure(float /*width*/, MeasureMode, float /*height*/, MeasureMode) { return {}; }
    virtual float get_font_metric(float /*width*/, float /*height*/) { return 0; }
    virtual void on_layout_dirty() { mark_need_update(false); }
    // Takes over the result of a layout run. A tag places only those of its children that may have moved:
    // see take_placement. Only tags override it, as the pass skips the other nodes that have no layout node.
    virtual void apply_layout(float dt);
    // The size against which a transform's percentages resolve. A node without one leaves `size` alone.
    virtual void get_box_size(Size& /*size*/) {}

    // ---- Geometry (layout/). Matrices and the window box are recomputed on demand. ----

    // Relative to the parent.
    const Rect& get_layout_box() const { return layout_box_; }
    Rect get_local_box() const { return {0, 0, layout_box_.width, layout_box_.height}; }
    void set_layout_rect(const Rect& box);
    // The layout box has a new size.
    virtual void on_box_changed() {}
    // For the node and its whole subtree: the node may have moved within its parent.
    void invalidate_geometry();
    void update_geometry();

    // The node's own transform.
    virtual Matrix2D get_transform_matrix() const { return {}; }
    const Matrix2D& get_local_matrix();
    const Matrix2D& getGlobalMatrix();
    const Matrix2D& get_inverse_global_matrix();
    // The bounding box in window coordinates.
    const Rect& get_global_rect();
    // Whether the window box misses `area` (edges that touch count as meeting it), for the paint's cull. The
    // geometry is kept for a node that meets the area, and for one that misses it only where `keep_culled`
    // says so: a node whose geometry is stale has been marked as painting something else already, and a
    // cull passes over most of a long list, whose children may move again before anything asks.
    bool culled_by(const Rect& area, bool keep_culled);
    // Pins the matrix for good: layout no longer moves the node.
    void set_global_matrix(const Matrix2D& matrix);
    IntPoint global_to_local(IntPoint point);

    virtual bool is_clipping() const;
    virtual Rect get_clip_rect();
    virtual Matrix2D get_clip_matrix();
    // Whether offsets, a transform or a clip move the node away from where layout put it.
    virtual bool is_offset_or_transformed() const;

    // False for a node that is not displayed, and for a flat one that hides its overflow.
    bool has_box() const;
    bool is_hittable() const;
    // Tests the node's own box, without its children, and remembers where it was hit.
    bool contains_point(int x, int y);
    bool is_clipped_at(int x, int y);
    // What the node's subtree may be hit at has changed: its hit bounds, and those of its ancestors, are
    // worked out again when next asked for. Where it lies has changed too, so what they paint is stale.
    // Defined in H5ElementTag.h.
    void forget_hit_bounds();
    // Where the node lies has changed, so what it and its ancestors paint is stale. Defined in
    // H5ElementTag.h.
    void mark_paint_stale();
    Point get_last_hit_point() const { return last_hit_point_; }

    // ---- Painting ----

    virtual bool paint(PaintContext& /*context*/) { return false; }
    // The node, or something below it, is positioned absolute or fixed, so it is never culled.
    bool is_out_of_flow() const { return flags_.out_of_flow; }
    virtual bool has_visible_child() const { return false; }
    bool should_paint_self(const PaintContext& context) const;
    bool shows_a_child() const;

    // ---- Events. Every one of these may run script, and so destroy the node. ----

    // Hands `event` to this node's handler and listeners under `key`, and with `bubble` the same object to
    // each ancestor in turn. True when it was stopped.
    bool fire_event(std::string_view key, ElementEvent& event, Bubble bubble = Bubble::No);
    // The same with a new plain event that is targeted at this node.
    bool fire_event(std::string_view key);
    void place_event(EventPosition& position) override;

    virtual void fire_onload();
    virtual void fire_onunload();
    virtual void fire_onerror();
    // The end of a load of a picture that this node asked the container for; `image` is the picture's object
    // id. Fires "load" or "error".
    virtual void on_image_settled(uint32_t /*image*/, bool success) {
        success ? fire_onload() : fire_onerror();
    }
    virtual void fire_onfocus();
    virtual void fire_onblur();
    // These two climb, and every ancestor gets an event of its own.
    virtual void fire_onfocusout();
    virtual void fire_onfocusin();

    virtual void on_transition_start(std::string_view /*property*/) {}
    virtual void on_transition_end(std::string_view /*property*/) {}
    virtual void on_animation_start(std::string_view /*name*/) {}
    virtual void on_animation_end(std::string_view /*name*/) {}
    virtual void on_animation_iteration(std::string_view /*name*/) {}

    // ---- Input. The document offers it to the node under the pointer (`target`) and then to each ancestor,
    // until one answers true. ----

    virtual bool on_mouse_move(int /*x*/, int /*y*/, H5Element* /*target*/) { return true; }
    virtual bool on_mouse_down(int /*x*/, int /*y*/, uint32_t /*buttons*/, H5Element* /*target*/) {
        return true;
    }
    virtual bool on_mouse_up(int /*x*/, int /*y*/, uint32_t /*buttons*/, H5Element* /*target*/) {
        return true;
    }
    virtual bool on_click(H5Element* /*target*/, int /*x*/, int /*y*/) { return false; }
    virtual bool on_wheel(float /*vertical*/, float /*horizontal*/) { return false; }
    // `related` is where the pointer came from or went to. True when a hover state changed.
    virtual bool fire_onmouseover(H5Element* /*related*/) { return false; }
    virtual bool fire_onmouseout(H5Element* /*related*/) { return false; }
    // The node becomes the pressed element. True when an active state changed.
    virtual bool activate() { return false; }
    // `key` names one of the seven drag events, such as "ondragstart". The pointer is in window pixels.
    virtual bool on_drag(std::string_view /*key*/, IntPoint /*pointer*/, H5Element* /*target*/,
                         H5Element* /*dragged*/) {
        return false;
    }
    // `key` names one of the four touch events.
    virtual bool on_touch(std::string_view /*key*/, TouchEvent& /*event*/) { return false; }

    // ---- Inline handlers ----

    // Where the node was declared; errors in its handlers point there. The nodes of a file share its name.
    void set_source_location(ObjectPtr<SourceName> source, uint32_t line) {
        source_ = std::move(source);
        source_line_ = line;
    }
    std::string_view get_source() const {
        return source_ ? std::string_view(source_->get()) : std::string_view();
    }
    // "<source>?line=<line>&tag=<tag>", followed by "&event=<event>" when one is given.
    virtual std::string get_handler_source_name(std::string_view event = {}) const;
    // Makes the attribute named `key`, unless it is absent or empty, the handler of that key.
    void compile_handler_attribute(std::string_view key);
    void compile_handler_attributes(std::span<const std::string_view> keys);

    // ---- Mutation observers ----

    // A node that is not observed takes no registrations, and its own changes reach nobody.
    bool is_observed() const { return flags_.observed; }
    void set_observe(bool observed) { flags_.observed = observed; }
    // Null until an observer has registered here.
    MutationRegistrations* get_mutation_registrations() const { return registrations_.get(); }
    MutationRegistrations& ensure_mutation_registrations();

protected:
    // The tag name of a node that was never given one.
    static constexpr std::string_view kUnnamed = "H5Element";
    // The id of an element that has none.
    static inline const std::string kNoId;

    // Each class's constructor adds its own bit.
    void add_kind(uint32_t kind_bit) { kind_mask_ |= kind_bit; }
    // Makes `id` the node's id, and the document's name for it.
    void apply_id(std::string_view id);

    struct Flags {
        bool need_update : 1 = true;
        bool observed : 1 = true;
        bool initialised : 1 = false;
        bool has_handler_attribute : 1 = false;  // an attribute named "on..." has been set
        bool pseudo_element : 1 = false;
        bool geometry_valid : 1 = false;
        bool matrix_fixed : 1 = false;  // script set the global matrix
        bool out_of_flow : 1 = false;
        bool layout_on_demand : 1 = false;
        bool measured : 1 = false;  // enable_measure was called
        // Whether `hits_inside` holds for the sizes and places below the node as they are. Where it is set,
        // it is set for every tag below.
        bool hits_inside_known : 1 = false;
        // Nothing below the node can be hit outside the reach that the tag keeps, at its least scale.
        bool hits_inside : 1 = false;
        uint8_t states : 3 = 0;  // a tag's link, active and hover states (H5ElementTag::has_state)
        // The tag name is the node's own copy, not one that nodes share.
        bool owns_tag_name : 1 = false;
        // In the parent's list of children that may have work (see PendingChildren), or about to be.
        bool pending : 1 = false;
        // What the parent's update last counted of the node: out of flow, and visible by its own visibility.
        bool counted_out_of_flow : 1 = false;
        bool counted_visible : 1 = false;
        // Something that matching reads of the node changed with no match since: an attribute or a state.
        // A class change above matches the node again then, and, where the change may also count for the
        // rules of the nodes below, all of them.
        bool match_stale : 1 = false;
        bool match_stale_below : 1 = false;
        // The node is a tag. Kept here, beside the dirty bits, for the layout pass: a node of another kind
        // takes nothing while it has no layout node, and the pass goes by it without a call.
        bool tag : 1 = false;
        // The node's class has a cascade of its own, which the cascade calls through the class's table. Every
        // class that overrides `cascade` sets it; the cascade calls that of any other tag by name.
        bool own_cascade : 1 = false;
        // A hit test has asked each child where it lies since the node was last painted, and the next may
        // well ask again: the paint keeps where the children that it culls lie (see culled_by).
        bool hits_read_children : 1 = false;
    };

private:
    friend class H5ElementTag;
    friend class H5CssLayout;
    friend class ChildList;
    friend class PendingChildren;

    // The node has been given work: a parent that keeps its children with work learns of it. Both defined in
    // H5ElementTag.h.
    void note_pending();
    bool is_news_to_parent() const;
    // note_pending for the node and, with `climb`, each of its ancestors: out of line, so that the climb that
    // marks them calls nothing while no parent has to learn of it.
    [[gnu::noinline]] void note_pending_up(bool climb);
    void forget_known_hit_bounds();
    // The window geometry of the node and of its subtree, which moved with the node or with an ancestor.
    void forget_window_geometry();
    // Works out the inverse of the global matrix, unless it is known.
    void take_inverse();
    // The transform moved to the layout box, and whether the node is placed in the window alone.
    Matrix2D placed_transform() const;
    bool fixed_in_window() const;
    // What update_geometry keeps, worked out for a node whose matrix script has not pinned.
    struct WindowGeometry {
        Matrix2D local, global;
        Rect box;
    };
    WindowGeometry work_out_geometry() const;
    void keep_geometry(const WindowGeometry& geometry);

    // Puts the node where its layout node is, less the parent's scroll offsets.
    void place_box();
    // Whether the layout pass must place the node, where `parent_laid_out` tells whether the last layout run
    // computed the parent's node. It must when the node was updated or asked for an update since it was last
    // placed, when it has no layout node, and when the run computed its node. What else a box depends on is
    // not kept but worked out when asked for (its matrices and window box), so a node that the run left
    // alone, below a parent that it left alone, keeps its box, and so does the whole subtree below it.
    bool take_placement(bool parent_laid_out);
    // Whether apply_layout has anything to do: a node that is not a tag has nothing without a layout node.
    bool takes_layout() const { return flags_.tag || layout_; }
    // For a node that a layout run of its own has computed: the pass reaches it through its ancestors.
    void request_placement();

    WeakPtr<H5Document> document_;
    mutable uint32_t index_hint_ = 0;  // the last known slot in the parent's list; checked before use
    uint32_t source_line_ = 0;         // where it fills what would be padding
    // Nodes share their names, as a page uses few; see set_tag_name.
    const std::string* tag_name_ = nullptr;
    std::unique_ptr<std::string> id_;  // null for an element without one, as most are
    ObjectPtr<SourceName> source_;     // shared by the nodes of one file
    std::unique_ptr<MutationRegistrations> registrations_;

    // What update_geometry writes, together. The inverse is only worked out when a hit test or a mapping
    // from the window asks for it, of few nodes, but every update marks it unknown.
    Rect window_box_;
    Matrix2D local_matrix_;
    Matrix2D global_matrix_;
    Matrix2D inverse_global_matrix_;
    Point last_hit_point_;  // in the node's own coordinates

    // From here on, and on into a tag's first members, lies what the walks over the tree read of every node
    // they pass (the hit test, the layout pass, the update and animation passes), close together so that a
    // walk touches few cache lines for each node. The kinds come first, where they fill what would be
    // padding.
    uint32_t kind_mask_ = kKindBit;
    // A parent owns its children and clears this link when it lets go of them or dies.
    H5ElementTag* parent_ = nullptr;
    Rect layout_box_;
    std::unique_ptr<H5CssLayout> layout_;

protected:
    // Last, so that a subclass's small members go into the padding that follows them.
    Flags flags_;

private:
    DirtyMask dirty_ = Dirty::Placement | Dirty::Paint | Dirty::Animation;
    [[no_unique_address]] InstanceCounter<"H5Element"> element_counter_;
};

}  // namespace orvane
