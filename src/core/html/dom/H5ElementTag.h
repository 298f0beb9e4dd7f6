// The element class of every node that has a tag, and the base of the specialised element classes. It adds
// children, attributes, declared and computed style, and a painted box to H5Element.
//
// The operations are grouped by topic, and each heading names the folder that holds the bodies.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "core/html/css/H5Style.h"
#include "core/html/document/paint_types.h"
#include "core/html/dom/AttributeMap.h"
#include "core/html/dom/ChildList.h"
#include "core/html/dom/ClassNames.h"
#include "core/html/dom/H5Element.h"
#include "core/html/dom/PendingChildren.h"
#include "core/html/layout/ChildHitIndex.h"
#include "core/html/layout/VisibleChildren.h"
#include "core/html/style/H5CSSStyles.h"
#include "core/html/style/later_siblings.h"
#include "core/html/style/used_selectors.h"

namespace orvane {

class DomRect;
class H5CssSelector;
class H5Scroll;
class IInputMethod;
class KeyboardEvent;
struct AlikePass;
struct AnimationComponent;
struct H5CssElementSelector;
enum class StyleChange : uint8_t;

// The extent of an element's children, margins included. Inside out while there are none.
struct ContentBounds {
    Point min{FLT_MAX, FLT_MAX};
    Point max{-FLT_MAX, -FLT_MAX};

    friend bool operator==(const ContentBounds&, const ContentBounds&) = default;

    bool is_empty() const {
        return !(min.x < FLT_MAX && min.y < FLT_MAX && max.x > -FLT_MAX && max.y > -FLT_MAX);
    }
};

class H5ElementTag : public H5Element {
    // Forgets the hit index of each tag whose window geometry it forgets.
    friend class H5Element;

public:
    static constexpr uint32_t kKindBit = ElementKind::Tag;

    // Insertions that would nest elements deeper are refused, which bounds every recursive walk of the tree.
    static constexpr uint32_t kMaxTreeDepth = 512;

    explicit H5ElementTag(H5Document* document, WithLayout with_layout = WithLayout::Yes);
    ~H5ElementTag() override;

    // ---- Identity and life cycle (dom/) ----

    OV_SCRIPT_CLASS(H5ElementTag);

    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;
    void detach() override;

    // Stores the name in lower case.
    void set_tag_name(std::string_view name) override;
    ObjectPtr<H5Element> cloneNode(bool deep) override;
    void init() override;
    void detach_from_document() override;

    // The tree that the virtual-DOM renderer last rendered into the element; undefined before that.
    script::ScriptVar get_root_vnode() const {
        return rare_ && rare_->root_vnode ? *rare_->root_vnode : script::ScriptVar();
    }
    void set_root_vnode(const script::ScriptVar& root) { ensure_rare().root_vnode = root; }

    // ---- The child list (dom/). A change may run script, and gives null when it was refused. ----

    const ChildList& get_children() const { return children_; }
    // Makes room for `count` children ahead of appending them.
    void reserve_children(size_t count) { children_.reserve(count); }
    size_t get_child_count() const { return children_.size(); }
    H5Element* get_child_at(size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    bool has_children() const { return !children_.empty(); }
    // A child has just been given its layout node.
    void note_child_layout_made() {
        children_.note_layout_made();
        tag_flags_.places_children = true;
    }
    bool is_first_child(const H5Element& child) const override;
    bool is_last_child(const H5Element& child) const override;
    // Also true without children.
    bool has_only_text_children() const;
    H5Element* get_first_child() const { return children_.empty() ? nullptr : children_.front().get(); }
    H5Element* get_last_child() const { return children_.empty() ? nullptr : children_.back().get(); }
    H5ElementTag* get_first_element_child() const;

    // For visitors that may run script: walks a copy of the list, and skips the nodes that have left since.
    // The caller keeps the element alive.
    template <typename Visit>
    void for_each_child(Visit visit) {
        const auto walk = [&](std::span<const ObjectPtr<H5Element>> copy) {
            for (const ObjectPtr<H5Element>& child : copy) {
                if (child->parent_ == this) visit(*child);
            }
        };
        // Most elements have few children: their copy stays on the stack.
        constexpr size_t kCopiedOnStack = 4;
        if (children_.empty()) return;
        const std::span<const ObjectPtr<H5Element>> children = children_;
        if (children.size() > kCopiedOnStack) return walk(ElementList(children.begin(), children.end()));
        std::array<ObjectPtr<H5Element>, kCopiedOnStack> copy;
        std::ranges::copy(children, copy.begin());
        walk(std::span(copy).first(children.size()));
    }

    // A fragment hands over its children instead, and the result is null. A class that overrides this
    // overrides append_built_child too.
    virtual ObjectPtr<H5Element> appendChild(H5Element* child);
    // How the page builder appends a child that it has just made to an element that it has just made. No
    // script holds either, nothing observes them, neither is in a document yet, and the compiled page's
    // bounded depth lies far below kMaxTreeDepth: none of appendChild's tests and reports apply.
    virtual void append_built_child(H5Element& child) { link_child(child, children_.size()); }
    // Appends when `reference` is null. A fragment hands over its children, as to appendChild.
    virtual ObjectPtr<H5Element> insertBefore(H5Element* child, H5Element* reference);
    ObjectPtr<H5Element> insertChildAt(size_t index, H5Element* child);
    virtual ObjectPtr<H5Element> removeChild(H5Element* child);
    ElementList remove_children();
    // Takes the whole subtree apart: the descendants lose their children too.
    void clearRecursive();

    // The ::before and ::after children, made on demand.
    ObjectPtr<H5ElementTag> get_before_element();
    ObjectPtr<H5ElementTag> get_after_element();
    // Drops both without telling observers or running script.
    void remove_pseudo_elements();

    // One of these three follows every change of the child list. The first puts `child`'s layout node at its
    // place among those of its siblings.
    virtual void layout_insert_child(H5Element& child);
    virtual void layout_remove_child(H5Element& child);
    virtual void layout_remove_all_children();

    // ---- Text and markup (dom/) ----

    std::string_view get_text_content() override;
    void set_text_content(std::string_view text) override;
    std::string get_inner_html() const;
    std::string get_outer_html() const;
    // Markup that does not parse is logged and changes nothing.
    void setInnerHTML(std::string_view markup);

    // ---- Attributes and dynamic states (dom/) ----

    void set_attribute(Atom name, AttributeValue value) override;
    AttributeValue find_attribute(Atom name) const override;
    const AttributeMap& get_attribute_map() const { return attributes_; }
    const ClassNames& get_class_list() const { return class_list_; }
    std::string_view get_style_attribute() const;

    bool get_draggable() const { return tag_flags_.draggable; }
    void set_draggable(bool draggable) { tag_flags_.draggable = draggable; }

    // The classes that load something override these.
    virtual std::string get_src() const { return {}; }
    virtual void set_src(std::string_view /*source*/) {}

    // States such as "hover" and "active" are what unknown pseudo-classes test. True when the state changed.
    bool set_state(std::string_view name, bool on);
    bool has_state(std::string_view name) const;

    // ---- Declared style (dom/) ----

    // The matched rules merged with the inline style: what the style passes read. Elements with the same
    // declarations share one store; the writes go through declared_style_, which copies a shared one first.
    const H5Style& get_declared_style() const { return declared_style_.get(); }
    // Merges the inline style in, which writes nothing when the declarations hold it already.
    void combine_inline_style() {
        note_change_for_cascade();
        declared_style_.combine(std::as_const(*this).get_inline_style());
    }
    // The style attribute and what script assigned. Most elements have none, and no store until asked.
    H5Style& get_inline_style();
    const H5Style& get_inline_style() const;

    const H5PropertyValue* find_style_property(Atom name, bool inherit) const override;
    // Writes both stores and tells observers. The attribute keeps its text, and the caller marks what is
    // dirty.
    void set_style_property(Atom name, std::string_view value);
    void report_style_changed();
    // Starts a cascade: leaves only what the element's own attributes imply, which every rule outranks.
    virtual void reset_declared_style() { declared_style_.clear(); }

    // ---- Selector matching and queries (style/) ----

    // Without `apply_pseudo`, pseudo-classes are not tested but reported as match_pseudo_class.
    MatchFlags select(const H5CssSelector& selector, bool apply_pseudo) const;
    MatchFlags select_compound(const H5CssElementSelector& compound, bool apply_pseudo) const;

    // These search the descendants in document order.
    void collect_matching(const H5CssSelector& selector, ElementList& matches) const;
    H5ElementTag* querySelectorBySelector(const H5CssSelector& selector) const;
    // A comma list is tried piece by piece.
    H5ElementTag* query_selector(std::string_view selectors) const;
    ElementList query_selector_all(std::string_view selectors) const;

    // ---- The cascade (style/) ----

    void cascade(const H5StyleSheet& sheet, const CascadeAncestors& ancestors, Restyle restyle) override;
    void try_select(const H5CssSelector& selector, const AncestorFilter& ancestors,
                    UsedSelectors::Rebuild& used);
    // Adds the element's tag, classes and id.
    void add_names_to(AncestorFilter& filter) const;
    // At the end of its cascade: tells the parent's whether a class change above that no rule concerns the
    // element or a tag below it in would leave them all as they are, so that the cascade may pass over
    // them, and their names if so.
    void report_to_parent(const H5StyleSheet& sheet, AlikePass& pass, bool settles) const;
    virtual void apply_matched_style(const H5Style& style);
    // Rebuilds the declared style from the rules that matched last time.
    void refresh_styles();
    // Matches the document's sheet against the subtree again. Given the classes that the element had before
    // a change of its class, it matches again only the elements below that the change may concern.
    void refresh_class_styles(const ClassNames* classes_before = nullptr);
    // The element's classes or id changed: rules over siblings may now match its later siblings otherwise.
    void restyle_later_siblings();
    bool find_styles_changes() override;
    const H5Style* find_pseudo_element_style(std::string_view name) const;
    bool activate() override;

    // ---- Computed style (style/) ----

    void parse_attributes() override;
    bool parse_layout_styles(bool force) override;
    void parse_render_styles(bool force) override;
    void parse_font();
    virtual void setup_yoga_style();
    void refresh_layout_style();

    const H5CSSStyles& get_styles() const { return styles_.get(); }
    // Every write to the computed style goes through here: it copies a record shared with other elements.
    H5CSSStyles& mutable_styles() { return styles_.write(); }
    const FontRecord* get_font() const override { return &font_; }
    int get_font_size() const override { return static_cast<int>(font_.size); }
    Display get_display() const override { return get_styles().display; }
    Overflow get_overflow() const override { return get_styles().overflow; }
    WhiteSpace get_white_space() const override { return get_styles().white_space; }
    H5CssVisibility get_visibility(bool own_only) const override;
    bool is_fixed_position() const final { return get_styles().position == H5CssPosition::Fixed; }
    bool pointer_events_enabled() const override {
        return get_styles().pointer_events == PointerEvents::Auto;
    }
    std::string_view get_cursor() const;
    int16_t get_z_index() const { return z_index_; }
    void set_z_index(int16_t z_index);

    // Brings the document up to date first.
    std::string get_computed_style_text(std::string_view name);
    std::string get_inline_style_text() const;

    // ---- Transitions and animations (animation/) ----

    void animate(double dt) override;
    // Null until the element first declares either.
    AnimationComponent* get_animation_component() const { return animation_.get(); }
    // As of the last style pass.
    bool has_transition_name() const { return tag_flags_.has_transition_name; }
    // Restarts the transitions from `before`, a snapshot that it may alter, to the computed style.
    void update_transitions(H5CSSStyles& before);
    // Hands values that were written straight into the computed style on to layout and paint order.
    void show_style_change(StyleChange change);

    // ---- Update, layout and geometry (layout/) ----

    void update(float dt) override;
    void calculate_layout(float width, float height);
    void apply_layout(float dt) override;
    void get_box_size(Size& size) override;
    Matrix2D get_transform_matrix() const final;

    Edges get_margins() const;
    Edges get_paddings() const;
    Edges get_border_widths() const;
    // Inside the borders, which count in whole pixels.
    Rect get_padding_rect() const;
    // Inside border and padding, in the element's own coordinates.
    Rect get_content_rect() const;
    // Only kept up to date for an element that scrolls.
    virtual ContentBounds get_content_bounds() const {
        return rare_ ? rare_->content_bounds : ContentBounds();
    }
    // How far the content reaches.
    virtual Size get_scroll_range() const;
    // Every call refills and returns the same object; null without a document.
    ObjectPtr<DomRect> getBoundingClientRect();

    bool is_clipping() const override;
    Rect get_clip_rect() override;
    Matrix2D get_clip_matrix() override;
    bool is_offset_or_transformed() const override;

    // The topmost element at a point of the window, or null.
    virtual H5ElementTag* hit_test(int x, int y);
    virtual H5ElementTag* hit_test_children(int x, int y);
    // True when nothing that hit_test_children can find lies outside the element's kept reach, its box
    // widened by what reaches out of it below, so that a point outside the reach passes over the whole
    // subtree. What it rests on is kept until the size of the element, or the place or the size of anything
    // below it, changes, or a child is added; where the element itself lies only counts through the scale of
    // its matrix.
    bool keeps_hits_inside();
    // True when nothing below the element, nor the element, can be hit at this point of the window.
    bool passes_over(int x, int y);
    // The number of children from which hit_test_children looks them up by place; the tests that compare
    // the lookup with the plain walk set it out of reach.
    static inline size_t hit_index_threshold = ChildHitIndex::kFewestChildren;
    // Whether the hit test passes over subtrees by what they keep of their reach; the tests that compare it
    // with a walk into every subtree turn it off.
    static inline bool passes_over_subtrees = true;
    // How many elements the hit test has looked into, for the tests that keep it to what lies under the
    // point.
    static inline size_t hit_tests_entered = 0;
    // How many children the update, layout and animation passes of elements of many children have looked at,
    // for the tests that keep those passes to the children with work.
    static inline size_t children_walked = 0;
    // How many elements the cascade has let keep their match below a class change, for the tests that keep
    // the change to the elements that it concerns.
    static inline size_t matches_kept = 0;
    // How many elements the cascade has passed over with all the tags below them, for the same tests.
    static inline size_t subtrees_kept = 0;
    // Whether the next hit test looks the children up by place without building the index first.
    bool has_hit_index() const {
        return flags_.hits_inside_known && rare_ && rare_->hit_index && rare_->hit_index->is_valid();
    }

    // ---- Scrolling (scroll/) ----

    // Null unless the overflow is "scroll".
    H5Scroll* get_scroll() const { return scroll_.get(); }
    // The content is larger than the element, so that a drag scrolls it.
    virtual bool can_scroll() const;
    // Tells the scroll container the size of the content and of the view.
    virtual void update_scroll_range();
    // Moves the box that layout gave a child by the offsets. Only for an element with a scroll container.
    void apply_scroll_offset(const H5Element& child, Rect& box) const;

    // In whole pixels. Without a scroll container they read 0 and ignore what is set.
    int get_scroll_left() const;
    int get_scroll_top() const;
    void set_scroll_left(int offset);
    void set_scroll_top(int offset);
    int get_scroll_width() const;
    // Unlike the width, this brings the document up to date first, and is at least the element's own height.
    int get_scroll_height();

    // ---- Painting (layout/) ----

    bool paint(PaintContext& context) override;
    void paint_box(PaintContext& context);
    // Only the background of the box.
    void paint_background(PaintContext& context);
    virtual void paint_children(PaintContext& context);
    bool has_visible_child() const override { return tag_flags_.has_visible_child; }

    // For images in a text field, which the field places and paints itself.
    virtual Size get_display_size() const { return {}; }
    virtual void paint_inline(PaintContext& /*context*/, const Rect& /*box*/, const Matrix2D& /*matrix*/) {}

    // From now on the children are painted by z-index. The sorting itself waits for the next reader.
    void sort_children() {
        tag_flags_.z_ordered = true;
        forget_paint_order();
    }
    // Sorts them first when the element is z-ordered and the list has been dropped.
    std::span<const ObjectPtr<H5Element>> get_paint_order_children();
    // The number of children from which paint_children keeps those that its cull lets through; the tests
    // that compare the kept list with the plain walk set it out of reach.
    static inline size_t visible_children_threshold = VisibleChildren::kFewestChildren;
    // Whether the next paint of the children under the same visible area walks only those that it kept.
    bool keeps_visible_children() const {
        return rare_ && rare_->visible_children && rare_->visible_children->is_valid();
    }

    // ---- Events (dom/) ----

    void fire_onload() override;
    bool on_click(H5Element* target, int x, int y) override;
    // A click at (0, 0) that does not climb.
    virtual void click() { on_click(nullptr, 0, 0); }
    // Gives the element and each ancestor a new plain event of `event`'s type, until `event` or the new event
    // is stopped.
    void dispatch_to_ancestors(ElementEvent& event);

    // ---- Input and the notices of animations (events/) ----

    bool on_mouse_move(int x, int y, H5Element* target) override;
    bool on_mouse_down(int x, int y, uint32_t buttons, H5Element* target) override;
    bool on_mouse_up(int x, int y, uint32_t buttons, H5Element* target) override;
    // True only when the element scrolled.
    bool on_wheel(float vertical, float horizontal) override;
    bool fire_onmouseover(H5Element* related) override;
    bool fire_onmouseout(H5Element* related) override;
    bool on_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) override;
    bool on_touch(std::string_view key, TouchEvent& event) override;
    // For the focused element. Script gets a copy of the event, which bubbles. True when that was stopped;
    // when it was prevented, so is `key`.
    virtual bool on_key(KeyboardEvent& key);
    // Null unless the element edits text.
    virtual IInputMethod* get_input_method() { return nullptr; }

    // Each event is fired in the document's next update, and at most one of a type waits for that.
    void on_transition_start(std::string_view property) override;
    void on_transition_end(std::string_view property) override;
    void on_animation_start(std::string_view name) override;
    void on_animation_end(std::string_view name) override;
    void on_animation_iteration(std::string_view name) override;

protected:
    // Whether everything that hit_test_children may find lies inside `bounds`, in the element's own
    // coordinates, as long as its matrix in the window does no more than move it and scale each axis by at
    // least `least_scale` (by anything at all when that is 0). None of it depends on where the element lies.
    struct HitReach {
        bool inside = true;
        float least_scale = 0;
        Rect bounds;  // holds the element's box
    };
    // The reach of the children, for `box`, the element's own box in its own coordinates. Asks each child,
    // so that each keeps its answer.
    virtual HitReach children_reach(const Rect& box);
    // The kept least scale's steps in one, and the largest scale that it holds.
    static constexpr float kHitScaleUnits = 4096;
    static constexpr float kMostLeastScale = std::numeric_limits<uint16_t>::max() / kHitScaleUnits;
    // True when the element has been put off to the second paint pass.
    bool defer_if_fixed(PaintContext& context);

    // Changes the attribute's text without any side effect, but for the note that no match has read it.
    void store_attribute(Atom name, std::string_view text) {
        attributes_.set(name, std::string(text));
        note_match_input_change();
    }
    // An attribute or a state that rules may test changed, and no restyle follows.
    void note_match_input_change();
    // Something below changed that the child list's summary for the cascade reads: the summaries of the
    // element and of its ancestors go stale. Where one already is, so are those above it.
    void note_descendants_changed() {
        for (H5ElementTag* tag = this; tag && tag->children_.unsettle(); tag = tag->parent_) {
        }
    }
    // Reads the computed width, height and aspect ratio again, and hands them to the layout.
    void refresh_size();

    // False for what the element's markup must not show.
    virtual bool serialises_attribute(const AttributeMap::Entry& /*attribute*/) const { return true; }

    struct TagFlags {
        bool draggable : 1 = false;
        bool no_clip : 1 = false;  // nothing below the element is culled
        bool has_visible_child : 1 = false;
        bool has_transition_name : 1 = false;
        bool laid_out_alone : 1 = false;  // its layout node left the parent's because it is fixed
        bool z_ordered : 1 = false;       // a child has had a z-index
        bool tracks_pending : 1 = false;  // keeps its children with work, in `rare_`
        // An element with few children: each child's counted flags hold since the last update that walked
        // them, taken when the element's own visibility was `counted_own_visible`.
        bool children_counted : 1 = false;
        bool counted_own_visible : 1 = false;
        // Whether the counted children hold an element that is out of flow, or holds one.
        bool children_out_of_flow : 1 = false;
        // Some child may have work for the update, the layout pass or the animation step: each child that is
        // given any tells the element, as it tells a kept list. Cleared by the layout pass of an element of
        // few children once none has any, after which the three pass over its children.
        bool child_work : 1 = true;
        // The window geometry of every child is stale: set where it was forgotten for all of them, cleared
        // where a child works its own out again. The forgetting then passes over the children.
        bool children_geometry_stale : 1 = false;
        // A text field's: its lines must be broken again, and yoga has measured it since its last layout
        // (see H5ElementTextField). Here, as the layout pass reads them of every field it places.
        bool items_dirty : 1 = true;
        bool is_measured : 1 = false;
        // What the child list tells of itself (ChildList::empty and may_hold_layouts), here where the layout
        // pass reads it, so that the pass reads no list of a leaf or of a text field.
        bool has_children : 1 = false;
        bool places_children : 1 = false;
    };

    // These first members go on with what the walks over the tree read of every node (see H5Element): the
    // computed style's record, shared between elements, which begins with the display, position, visibility
    // and overflow; the scroll container and the rare record that the layout pass tests; the children; and
    // the animations that the animation pass tests. The layout pass reads all but the last.
    TagFlags tag_flags_;
    int16_t z_index_ = 0;

private:
    uint16_t height_bound_ = 0;  // no descendant lies more levels below; beside the flags, in their padding
    // The kept reach's least scale, rounded up to a multiple of 1/kHitScaleUnits.
    uint16_t hit_least_scale_ = 0;
    // How far the kept reach goes past each edge of the box, in whole units of the element's own
    // coordinates, rounded out. A subtree that reaches further counts as reaching anywhere.
    EdgesOf<uint8_t> hit_outsets_;

protected:
    SharedStyles styles_;

private:
    ObjectPtr<H5Scroll> scroll_;
    // What few elements use (see Rare), tested by every update.
    struct Rare;
    std::unique_ptr<Rare> rare_;

protected:
    ChildList children_;

private:
    std::unique_ptr<AnimationComponent> animation_;

protected:
    SharedDeclarations declared_style_;

private:
    // The rules that matched last time, the classes and the attributes: the cascade reads the first two of
    // every element that it passes, beside the declarations, and the attributes of those that it matches.
    UsedSelectors used_selectors_;
    ClassNames class_list_;
    AttributeMap attributes_;

protected:
    FontRecord font_;

private:
    AnimationComponent& ensure_animation_component();
    void parse_animation();
    void place_layout_node();
    void write_markup(std::string& markup, bool outer) const;
    H5Element* get_only_text_child() const;
    int references_per_child() const;

    void update_styles();
    // How many siblings back the document's rules look from this element's children; 0 when the rules need
    // not be matched again for them, outside the document or while its tree is built.
    uint32_t sibling_reach() const;
    // Children from `first` on, as far as `reach`, are to be matched again, which the update does with
    // restyle_marked_children.
    void restyle_children_from(size_t first, uint32_t reach);
    void restyle_marked_children();
    // The child list is about to lose `child`.
    void note_child_leaving(const H5Element& child);
    // The cascade's steps (style/).
    inline void match_rules(const H5StyleSheet& sheet, const AncestorFilter& ancestors);
    // Takes the match of an alike element of this pass, or matches and offers its match to those that follow;
    // answers the element whose match it holds.
    const H5Element* match_alike(const H5StyleSheet& sheet, const CascadeAncestors& ancestors);
    bool may_share_match() const;
    uint64_t match_key(const H5Element* parent_model) const;
    bool can_share_match_of(const H5ElementTag& model) const;
    void update_scroll_container();
    // `restyled`: this update brought the element's own styles up to date, as after a change of its classes,
    // which mostly restyles its children too and has their updates read nearly all of each. The walk over
    // many of them asks the caches ahead then (see look_ahead).
    void update_children(float dt, bool restyled);
    void update_every_child(float dt, bool restyled);
    bool update_pending_children(float dt);
    // The parent's visible children leave out culled children that were in flow.
    void set_out_of_flow(bool out_of_flow) {
        if (out_of_flow == flags_.out_of_flow) return;
        flags_.out_of_flow = out_of_flow;
        if (parent_) parent_->forget_visible_children();
    }
    void lay_out_fixed(float dt);
    static void apply_layout_of(H5Element& node, float dt);
    // What a pass over many children reads of each of them, and of theirs (see look_ahead).
    enum class ReadBy : uint8_t { Cascade, Update, Placement };
    // Asks the caches for what a pass over `children` will read of those some places after `index`, and of
    // their children, so that a long list does not wait on each child in turn. The passes call it in lists of
    // kFewestTracked children or more, as shorter ones are not worth it.
    template <ReadBy pass>
    void look_ahead(std::span<const ObjectPtr<H5Element>> children, size_t index) const;

    // An element with this many children or more keeps those with work (see PendingChildren), which the
    // update, the layout pass and the animation step visit alone when they are few enough of them.
    static constexpr size_t kFewestTracked = 32;
    // The passes walk every child once those with work are more than this share of the children.
    static constexpr size_t kTrackedShare = 4;
    // The kept list when the passes may walk it in place of every child, else null.
    PendingChildren* pending_walk() {
        return tag_flags_.tracks_pending && rare_->pending.size() * kTrackedShare <= children_.size()
                   ? &rare_->pending
                   : nullptr;
    }
    void add_pending(H5Element& child) { rare_->pending.add(child); }
    // A change of the child list drops the list, which the next update of every child fills again, and
    // what was counted of the children.
    void forget_pending() {
        tag_flags_.children_counted = false;
        tag_flags_.child_work = true;
        if (tag_flags_.tracks_pending) stop_tracking();
    }
    void stop_tracking();

    bool can_adopt(H5Element& child);
    uint32_t measure_height();
    bool take_from_parent(H5Element& child, const H5Element* reference);
    bool move_child_up(H5Element& child, H5Element& reference);
    void mark_layout_changed();
    void link_child(H5Element& child, size_t index);
    void note_children_changed() {
        tag_flags_.has_children = !children_.empty();
        tag_flags_.places_children = children_.may_hold_layouts();
    }
    void unlink_child(H5Element& child);
    ElementList unlink_children();
    void join_document(H5Element& child);
    void take_apart(ElementList& released);
    ObjectPtr<H5Element> insert_fragment(H5ElementTag& fragment, H5Element* reference);
    void apply_attribute(Atom name, std::string_view text);
    // Paints the element, or takes what it painted from the last frame when nothing in its subtree has
    // changed since and it is painted under the same context.
    void paint_or_repeat(PaintContext& context);
    [[gnu::noinline]] void repeat_or_paint(PaintContext& context);
    void keep_stale_after_paint();

    RecordRun paint_run_;  // What the subtree painted in the last frame that painted it.

    // What few elements use, made on first use.
    struct Rare {
        std::optional<script::ScriptVar> root_vnode;
        std::unique_ptr<H5Style> inline_style;  // see get_inline_style
        ObjectPtr<DomRect> client_rect;
        // Made when it is asked for, and dropped at every change.
        std::unique_ptr<ElementList> paint_order_children;
        // Kept, with its room, by an element with many children once a hit test has asked; it holds their
        // places in paint order, and is forgotten with the paint order and the hit bounds.
        std::unique_ptr<ChildHitIndex> hit_index;
        // Kept, with its room, by an element with many children once it has painted them; it holds their
        // places in paint order, and is forgotten with the paint order and the children's window geometry.
        std::unique_ptr<VisibleChildren> visible_children;
        std::vector<std::string> states;  // beside those in the flags
        std::string text_content;         // what get_text_content joined from several children
        ContentBounds content_bounds;     // see get_content_bounds
        PendingChildren pending;          // while tag_flags_.tracks_pending
        LaterSiblings later_siblings;     // children that the next update matches again
    };
    Rare& ensure_rare();
    // Null while the element has no store of its inline style.
    const H5Style* find_inline_style() const { return rare_ ? rare_->inline_style.get() : nullptr; }
    // Also forgets the hit index and the visible children, which hold the children by their places in paint
    // order.
    void forget_paint_order() {
        if (rare_) forget_rare_paint_order();
    }
    void forget_rare_paint_order();
    void forget_hit_index() {
        if (rare_ && rare_->hit_index) rare_->hit_index->forget();
    }
    // Null for an element with few children; otherwise valid for the children in paint order.
    const ChildHitIndex* ready_hit_index();
    void forget_visible_children() {
        if (rare_ && rare_->visible_children) rare_->visible_children->forget();
    }
    // Null for an element with few children.
    VisibleChildren* kept_visible_children();
    // The hit index and the visible children, in one branch for the element that keeps neither.
    void forget_child_bounds() {
        if (!rare_) [[likely]]
            return;
        if (rare_->hit_index) rare_->hit_index->forget();
        if (rare_->visible_children) rare_->visible_children->forget();
    }
    // The kept reach, worked out first where it is not known, or where it holds only from a larger scale
    // than the element's matrix has now.
    HitReach hit_reach();
    void work_out_reach();
    float kept_least_scale() const { return static_cast<float>(hit_least_scale_) / kHitScaleUnits; }
    // The element's box widened by the kept outsets.
    Rect kept_reach() const {
        const Rect box = get_local_box();
        if (hit_outsets_ == EdgesOf<uint8_t>{}) return box;
        const float left = hit_outsets_.left, top = hit_outsets_.top;
        const float right = hit_outsets_.right, bottom = hit_outsets_.bottom;
        return {box.x - left, box.y - top, box.width + (left + right), box.height + (top + bottom)};
    }
    // Where the element and everything below it can be hit, in window coordinates, with room for rounding;
    // none when some of it may lie outside its box, or its matrix maps too unevenly for such bounds to hold.
    std::optional<Rect> get_hit_bounds();
    [[no_unique_address]] InstanceCounter<"H5ElementTag"> tag_counter_;
};

// Inline, as invalidating a subtree's geometry calls it for each node. The climb stops at a stale node:
// every ancestor whose records show that node is stale too, and a move below a node changes no choice of
// its ancestors' whether to paint it.
inline void H5Element::mark_paint_stale() {
    for (H5Element* node = this; node && !(node->dirty_ & Dirty::Paint); node = node->parent_) {
        node->dirty_ |= Dirty::Paint;
    }
}

inline void H5Element::forget_hit_bounds() {
    mark_paint_stale();
    if (flags_.hits_inside_known) forget_known_hit_bounds();
}

inline bool H5Element::is_news_to_parent() const {
    return parent_ &&
           (!parent_->tag_flags_.child_work || (parent_->tag_flags_.tracks_pending && !flags_.pending));
}

inline void H5Element::note_pending() {
    if (!is_news_to_parent()) return;
    parent_->tag_flags_.child_work = true;
    if (parent_->tag_flags_.tracks_pending && !flags_.pending) parent_->add_pending(*this);
}

inline H5ElementTag* H5Element::as_tag() {
    return as<H5ElementTag>();
}
inline const H5ElementTag* H5Element::as_tag() const {
    return as<H5ElementTag>();
}

}  // namespace orvane
