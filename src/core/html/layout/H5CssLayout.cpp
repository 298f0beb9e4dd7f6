#include "core/html/layout/H5CssLayout.h"

#include <yoga/YGNode.h>
#include <yoga/Yoga.h>
#include <yoga_ext.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/public/string_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/H5CSSStyles.h"
#include "platform/compiler.h"

namespace orvane {
namespace {

using YogaLength = YGStyle::ValueRepr;

// Each table is indexed by the engine's enumeration of the same name.
constexpr YGEdge kYogaEdge[] = {YGEdgeLeft, YGEdgeTop, YGEdgeRight, YGEdgeBottom};
constexpr YGDimension kYogaAxis[] = {YGDimensionWidth, YGDimensionHeight};
constexpr YGDisplay kYogaDisplay[] = {YGDisplayFlex, YGDisplayNone};
constexpr YGOverflow kYogaOverflow[] = {YGOverflowVisible, YGOverflowHidden,  YGOverflowScroll,
                                        YGOverflowVisible, YGOverflowVisible, YGOverflowHidden};
constexpr YGWrap kYogaFlexWrap[] = {YGWrapNoWrap, YGWrapWrap, YGWrapWrapReverse};
constexpr YGFlexDirection kYogaFlexDirection[] = {YGFlexDirectionColumn, YGFlexDirectionColumnReverse,
                                                  YGFlexDirectionRow, YGFlexDirectionRowReverse};
constexpr YGJustify kYogaJustify[] = {YGJustifyFlexStart,    YGJustifyCenter,      YGJustifyFlexEnd,
                                      YGJustifySpaceBetween, YGJustifySpaceAround, YGJustifySpaceEvenly};
constexpr YGAlign kYogaAlign[] = {YGAlignAuto,    YGAlignFlexStart, YGAlignCenter,       YGAlignFlexEnd,
                                  YGAlignStretch, YGAlignBaseline,  YGAlignSpaceBetween, YGAlignSpaceAround};

template <typename Yoga, size_t Count, typename Enum>
constexpr Yoga to_yoga(const Yoga (&table)[Count], Enum value) {
    return table[static_cast<size_t>(value)];
}

MeasureMode from_yoga(YGMeasureMode mode) {
    if (mode == YGMeasureModeExactly) return MeasureMode::Exactly;
    return mode == YGMeasureModeAtMost ? MeasureMode::AtMost : MeasureMode::Undefined;
}

H5Element& element_of(YGNodeRef node) {
    return *static_cast<H5Element*>(node->getContext());
}

// Every node of the tree is an element's own.
H5CssLayout& layout_of(YGNodeRef node) {
    return *element_of(node).get_layout();
}

YGSize measure_element(YGNodeRef node, float width, YGMeasureMode width_mode, float height,
                       YGMeasureMode height_mode) {
    const Size size =
        element_of(node).on_measure(width, from_yoga(width_mode), height, from_yoga(height_mode));
    return {size.width, size.height};
}

// The nodes whose lists may hold empty slots, closed all together before a layout. Host thread only, like all
// layout.
std::vector<H5CssLayout*> with_empty_slots;

// The nodes that a change inside them left dirty below a clean owner, each laid out where it stands before
// the next layout of its tree. Host thread only.
std::vector<H5CssLayout*> waiting_in_place;

bool is_pixels(const YGValue& value) {
    return value.unit == YGUnitPoint && value.value >= 0;
}

bool is_pixels_or_unset(const YGValue& value) {
    return value.unit == YGUnitUndefined || value.unit == YGUnitPoint;
}

// Whether yoga lines the node's children up by their baselines, which reads every child's baseline, not only
// those it aligns so. A clean node answers as at its last layout: a change to a child that could change the
// answer leaves the node dirty.
bool is_baseline_layout(YGNode& node) {
    const YGStyle& style = node.getStyle();
    if (style.flexDirection() != YGFlexDirectionRow && style.flexDirection() != YGFlexDirectionRowReverse)
        return false;
    if (style.alignItems() == YGAlignBaseline) return true;
    if (!node.isDirty()) return node.getLayoutInputs().baselineLayout;
    // The list may hold empty slots.
    return std::ranges::any_of(node.getChildren(), [](const YGNodeRef child) {
        return child && child->getStyle().positionType() == YGPositionTypeRelative &&
               child->getStyle().alignSelf() == YGAlignBaseline;
    });
}

// A tree is laid out from a node that may have an owner itself, as the body does.
bool lies_below(const YGNode* node, const YGNode* root) {
    for (node = node->getOwner(); node; node = node->getOwner()) {
        if (node == root) return true;
    }
    return false;
}

// Whether a node above the given one, up to the root, is dirty: the layout from the root then goes through
// it, and may hand the nodes below other sizes than their last layout had.
bool has_dirty_ancestor(const YGNode* node, const YGNode* root) {
    for (node = node->getOwner(); node && node != root; node = node->getOwner()) {
        if (node->isDirty()) return true;
    }
    return node && node->isDirty();
}

// The engine rounds boxes itself.
YGConfigRef unrounded_config() {
    static const YGConfigRef config = [] {
        YGConfigSetPointScaleFactor(YGConfigGetDefault(), 0);
        return YGConfigGetDefault();
    }();
    return config;
}

// The computed style holds every other unit as pixels already.
float length_in_pixels(H5CssLength length, const H5Element& element) {
    const bool of_viewport = length.unit == CssUnit::Vw || length.unit == CssUnit::Vh ||
                             length.unit == CssUnit::Vmin || length.unit == CssUnit::Vmax;
    const H5Document* document = of_viewport ? element.get_document() : nullptr;
    return document ? static_cast<float>(document->to_pixels(length, element.get_font_size())) : length.value;
}

// Inline: a style is written with some twenty of these, nearly all in pixels.
OV_ALWAYS_INLINE YogaLength to_yg_value(const H5CssLength& length, const H5Element& element) {
    if (length.unit == CssUnit::Px) [[likely]]
        return YogaLength::ofMaybe<YGUnitPoint>(length.value);
    if (length.unit == CssUnit::None) return YogaLength::ofUndefined();
    if (length.unit == CssUnit::Percent) return YogaLength::ofMaybe<YGUnitPercent>(length.value);
    return YogaLength::ofMaybe<YGUnitPoint>(length_in_pixels(length, element));
}

// Fills a node's style from the computed values, and notes whether a value also took the element's document.
class StyleWriter {
public:
    explicit StyleWriter(const H5Element& element) : element_(element) {}

    bool took_document() const { return took_document_; }
    void note_document() { took_document_ = true; }

    template <typename Field, typename Value>
    void write(Field field, Value value) {
        field = value;
    }

    template <typename Field>
    void write_length(Field field, const H5CssLength& length) {
        if (length.unit != CssUnit::Px && length.unit != CssUnit::None && length.unit != CssUnit::Percent)
            took_document_ = true;
        field = to_yg_value(length, element_);
    }

    template <typename Fields>
    void write_size(Fields fields, const H5CssLength& width, const H5CssLength& height) {
        write_length(fields[YGDimensionWidth], width);
        write_length(fields[YGDimensionHeight], height);
    }

    template <typename Fields>
    void write_edges(Fields fields, const LengthEdges& edges) {
        write_length(fields[YGEdgeLeft], edges.left);
        write_length(fields[YGEdgeTop], edges.top);
        write_length(fields[YGEdgeRight], edges.right);
        write_length(fields[YGEdgeBottom], edges.bottom);
    }

private:
    const H5Element& element_;
    bool took_document_ = false;
};

// What these two read of the computed values lies in the part that StyleMemo compares.
void write_flex_style(StyleWriter& writer, YGStyle& style, const H5CSSStyles& styles) {
    writer.write(style.display(), to_yoga(kYogaDisplay, styles.display));
    writer.write(style.overflow(), to_yoga(kYogaOverflow, styles.overflow));
    writer.write(style.positionType(), styles.position == H5CssPosition::Absolute ? YGPositionTypeAbsolute
                                                                                  : YGPositionTypeRelative);
    writer.write(style.flexDirection(), to_yoga(kYogaFlexDirection, styles.flex_direction));
    writer.write(style.flexWrap(), to_yoga(kYogaFlexWrap, styles.flex_wrap));
    writer.write(style.justifyContent(), to_yoga(kYogaJustify, styles.justify_content));
    writer.write(style.alignContent(), to_yoga(kYogaAlign, styles.align_content));
    writer.write(style.alignItems(), to_yoga(kYogaAlign, styles.align_items));
    writer.write(style.alignSelf(), to_yoga(kYogaAlign, styles.align_self));
    writer.write(style.flexGrow(), YGFloatOptional(styles.flex_grow));
    writer.write(style.flexShrink(), YGFloatOptional(styles.flex_shrink));
    writer.write_length(style.flexBasis(), styles.flex_basis);
    writer.write(style.aspectRatio(),
                 styles.aspect_ratio > 0 ? YGFloatOptional(styles.aspect_ratio) : YGFloatOptional());
}

// An element without a border record has borders of 0, which are written as such rather than left unset:
// yoga then finds each edge at its first look instead of going through the shorthands.
constexpr LengthEdges kNoBorder{H5CssLength::px(0), H5CssLength::px(0), H5CssLength::px(0),
                                H5CssLength::px(0)};

LengthEdges border_widths(const H5CSSStyles& styles) {
    const H5CssBorder* border = styles.border();
    if (!border) return kNoBorder;
    return {border->left.width, border->top.width, border->right.width, border->bottom.width};
}

void write_box_style(StyleWriter& writer, YGStyle& style, const H5ElementTag& element) {
    const H5CSSStyles& styles = element.get_styles();
    H5CssLength width = styles.width;
    H5CssLength height = styles.height;
    if (element.is_fixed_position()) {
        // It is laid out in a space of its own size, of which yoga must not take the percentage again.
        writer.note_document();
        const Size size = H5CssLayout::fixed_size(element);
        if (width.is_percent()) width = H5CssLength::px(size.width);
        if (height.is_percent()) height = H5CssLength::px(size.height);
    }
    writer.write_size(style.dimensions(), width, height);
    writer.write_size(style.minDimensions(), styles.min_width, styles.min_height);
    writer.write_size(style.maxDimensions(), styles.max_width, styles.max_height);
    writer.write_edges(style.margin(), styles.margin);
    writer.write_edges(style.padding(), styles.padding);
    writer.write_edges(style.position(), styles.offsets);
    writer.write_edges(style.border(), border_widths(styles));
}

// The styles that nodes were last given, for alike elements: they mostly share one computed record, and a
// style pass reaches them one after another. An entry is found by the record's address but taken only for
// the same bytes of computed values and border widths, so that a record changed or freed since finds no
// stale style. Nothing that took the document is kept: a viewport unit or a fixed element's own size.
class StyleMemo {
public:
    // Every value that the writers read of a computed record lies in its first bytes, up to the transform.
    static constexpr size_t kComparedBytes = offsetof(ComputedValues, transform);
    static_assert(offsetof(ComputedValues, display) == 0 &&
                  offsetof(ComputedValues, padding) + sizeof(LengthEdges) <= kComparedBytes);

    const YGStyle* find(const H5CSSStyles& styles) const {
        const Entry* set = &entries_[set_of(styles)];
        for (const Entry* entry = set; entry != set + kWays; ++entry) {
            if (entry->kept && std::memcmp(&entry->values, values_of(styles), kComparedBytes) == 0 &&
                same_border(entry->border, styles)) {
                return &entry->style;
            }
        }
        return nullptr;
    }

    // The newest entry of a set comes first, and the oldest leaves.
    void keep(const H5CSSStyles& styles, const YGStyle& style) {
        Entry* set = &entries_[set_of(styles)];
        std::memcpy(&set[1], &set[0], sizeof(Entry));
        set->kept = true;
        std::memcpy(&set->values, values_of(styles), kComparedBytes);
        set->border = border_widths(styles);
        std::memcpy(&set->style, &style, sizeof(YGStyle));
    }

private:
    static constexpr size_t kWays = 2;
    static constexpr size_t kSets = 16;

    struct Entry {
        bool kept = false;
        std::array<std::byte, kComparedBytes> values{};
        LengthEdges border;
        YGStyle style;
    };
    static_assert(kWays == 2 && std::is_trivially_copyable_v<Entry>);

    static const ComputedValues* values_of(const H5CSSStyles& styles) { return &styles; }

    // By field, since a length's padding byte is not kept by every copy; the value by its bits, as the
    // record's bytes are compared.
    static bool same_length(const H5CssLength& a, const H5CssLength& b) {
        return std::bit_cast<uint32_t>(a.value) == std::bit_cast<uint32_t>(b.value) && a.unit == b.unit &&
               a.is_keyword == b.is_keyword && a.keyword == b.keyword;
    }

    static bool same_border(const LengthEdges& kept, const H5CSSStyles& styles) {
        const H5CssBorder* border = styles.border();
        if (!border) {
            return same_length(kept.left, kNoBorder.left) && same_length(kept.top, kNoBorder.top) &&
                   same_length(kept.right, kNoBorder.right) && same_length(kept.bottom, kNoBorder.bottom);
        }
        return same_length(kept.left, border->left.width) && same_length(kept.top, border->top.width) &&
               same_length(kept.right, border->right.width) && same_length(kept.bottom, border->bottom.width);
    }

    static size_t set_of(const H5CSSStyles& styles) {
        const auto address = reinterpret_cast<uintptr_t>(&styles);
        return kWays * static_cast<size_t>(((address >> 4) * 0x9E3779B97F4A7C15ULL) >> 60);
    }

    std::array<Entry, kWays * kSets> entries_;
};

// Host thread only, like all layout.
StyleMemo style_memo;

const YGStyle& style_of(const YGNode* node) {
    return node->getStyle();
}

// A percentage refers to the parent's computed size along `axis`.
float resolve_style_length(const YGNode* node, YGValue length, YGDimension axis) {
    if (length.unit == YGUnitPoint) return length.value;
    if (length.unit != YGUnitPercent) return NAN;
    const YGNode* parent = node->getOwner();
    return parent ? length.value * parent->getLayout().dimensions[axis] / 100 : 0;
}

void shift_if_far_anchored(YGNodeRef node, YGEdge near_edge, YGEdge far_edge, float distance) {
    const YGStyle::Edges& offsets = style_of(node).position();
    const auto& computed = node->getLayout().position;
    // The two computed edges stop being equal once the box has been shifted, so it is shifted only once.
    if (offsets[near_edge].isUndefined() && !offsets[far_edge].isUndefined() &&
        computed[near_edge] == computed[far_edge]) {
        node->setLayoutPosition(computed[near_edge] + distance, near_edge);
    }
}

}  // namespace

H5CssLayout::H5CssLayout(H5Element& element) {
    static_assert(sizeof(YGNode) == sizeof(node_) && alignof(YGNode) <= 8);
    YGNode* node = new (node_) YGNode(unrounded_config());
    node->setContext(&element);
    node->setDirtiedFunc([](YGNodeRef node) { element_of(node).on_layout_dirty(); });
}

// What yoga does to free a node, but for the block, which is this record's.
H5CssLayout::~H5CssLayout() {
    // Yoga's lists are walked from here on.
    close_empty_slots();
    if (listed_) std::erase(with_empty_slots, this);
    if (waiting_) std::erase(waiting_in_place, this);
    YGNode* node = this->node();
    if (const YGNodeRef owner = node->getOwner()) owner->removeChild(node);
    for (const YGNodeRef child : node->getChildren()) {
        if (child) child->setOwner(nullptr);
    }
    std::destroy_at(node);
}

YGNode* H5CssLayout::node() const {
    return std::launder(reinterpret_cast<YGNode*>(node_));
}

H5Element& H5CssLayout::element() const {
    return element_of(node());
}

void H5CssLayout::enable_measure(Remeasure remeasure) {
    remeasure_ = remeasure;
    remove_all_children();
    YGNodeSetMeasureFunc(node(), &measure_element);
    YGNodeSetBaselineFunc(node(), [](YGNodeRef node, float width, float height) {
        return element_of(node).get_font_metric(width, height);
    });
}

// ---- The tree ----

void H5CssLayout::insert_child(uint32_t index, H5CssLayout* child) {
    if (!child) return;
    child->detach();
    // Yoga aborts when a measured node gets a child, so a canvas's fallback content stays outside the tree.
    if (node()->hasMeasureFunc()) return;
    // An index counts children, not slots; appending leaves the empty slots where they are.
    if (index != kNotAChild) close_empty_slots();
    child->slot_ = std::min(index, static_cast<uint32_t>(node()->getChildren().size()));
    YGNodeInsertChild(node(), child->node(), child->slot_);
}

void H5CssLayout::append_child(H5CssLayout* child) {
    insert_child(kNotAChild, child);
}

void H5CssLayout::reserve_children(size_t count) {
    if (node()->hasMeasureFunc()) return;
    close_empty_slots();
    // Yoga offers no call for it, and its list of children is an ordinary vector of the node's own.
    const_cast<YGVector&>(node()->getChildren()).reserve(count);
}

void H5CssLayout::remove_child(H5CssLayout* child) {
    if (child && child->node()->getOwner() == node()) child->detach();
}

bool H5CssLayout::move_child_up(const H5CssLayout* child, const H5CssLayout* sibling, size_t index_bound) {
    if (!child || !sibling) return false;
    close_empty_slots();
    const YGVector& nodes = node()->getChildren();
    const auto start = nodes.rend() - static_cast<ptrdiff_t>(std::min(index_bound + 1, nodes.size()));
    const auto from = std::find(start, nodes.rend(), child->node());
    const auto to = std::find(from, nodes.rend(), sibling->node());
    if (to == nodes.rend()) return false;

    auto index = static_cast<uint32_t>(nodes.rend() - from - 1);
    for (auto shifted = from; shifted != to; ++shifted, --index)
        node()->replaceChild(nodes[index - 1], index);
    node()->replaceChild(child->node(), index);
    node()->markDirtyAndPropogate();
    return true;
}

void H5CssLayout::remove_all_children() {
    close_empty_slots();
    YGNodeRemoveAllChildren(node());
}

uint32_t H5CssLayout::index_of_child(const H5CssLayout* child) const {
    if (!child || child->node()->getOwner() != node()) return kNotAChild;
    close_empty_slots();
    const YGVector& children = node()->getChildren();
    return static_cast<uint32_t>(std::ranges::find(children, child->node()) - children.begin());
}

uint32_t H5CssLayout::child_count() const {
    close_empty_slots();
    return YGNodeGetChildCount(node());
}

bool H5CssLayout::has_parent() const {
    return node()->getOwner() != nullptr;
}

// Yoga would search the list from the front and move the rest of it, for each child that leaves. The last
// child leaves it, with the empty slots before it; any other leaves its slot empty.
void H5CssLayout::detach() {
    const YGNodeRef owner = node()->getOwner();
    if (!owner) return;
    const YGVector& children = owner->getChildren();
    const uint32_t slot = slot_in(*owner);
    if (slot + 1 == children.size()) {
        owner->removeChild(slot);
        while (!children.empty() && !children.back())
            owner->removeChild(static_cast<uint32_t>(children.size() - 1));
    } else {
        owner->replaceChild(static_cast<YGNodeRef>(nullptr), slot);
        H5CssLayout& parent = layout_of(owner);
        parent.empty_slots_ = true;
        if (!std::exchange(parent.listed_, true)) with_empty_slots.push_back(&parent);
    }
    node()->setLayout({});
    node()->setOwner(nullptr);
    owner->markDirtyAndPropogate();
}

// The slot is written when the node is put into the list, and only a move of the others makes it stale. Then
// every node of the list is told its slot again, which costs as much as that move did.
uint32_t H5CssLayout::slot_in(const YGNode& owner) const {
    const YGVector& children = owner.getChildren();
    if (slot_ < children.size() && children[slot_] == node()) return slot_;
    for (uint32_t slot = 0; slot < children.size(); ++slot) {
        if (children[slot]) layout_of(children[slot]).slot_ = slot;
    }
    return slot_;
}

// Before the node's own list is read or changed in any other way.
void H5CssLayout::close_empty_slots() const {
    if (!std::exchange(empty_slots_, false)) return;
    const YGVector& children = node()->getChildren();
    uint32_t kept = 0;
    for (uint32_t slot = 0; slot < children.size(); ++slot) {
        if (!children[slot]) continue;
        if (slot != kept) node()->replaceChild(children[slot], kept);
        ++kept;
    }
    if (kept == 0) return node()->clearChildren();
    while (children.size() > kept) node()->removeChild(static_cast<uint32_t>(children.size() - 1));
}

// Before a layout, which reads the lists of all the nodes below its root.
void H5CssLayout::close_all_empty_slots() {
    for (H5CssLayout* layout : with_empty_slots) {
        layout->close_empty_slots();
        layout->listed_ = false;
    }
    with_empty_slots.clear();
}

// ---- Style ----

void H5CssLayout::setup_style(H5ElementTag& element) {
    const H5CSSStyles& styles = element.get_styles();
    if (const YGStyle* style = style_memo.find(styles)) return apply_style(*style, element);
    YGStyle style;
    StyleWriter writer(element);
    write_flex_style(writer, style, styles);
    write_box_style(writer, style, element);
    if (!writer.took_document()) style_memo.keep(styles, style);
    apply_style(style, element);
}

// Nothing else writes a node's style but set_offset, whose edges setup_style writes too, so the same inputs
// give the same bytes, and bytes that differ are a change.
void H5CssLayout::apply_style(const YGStyle& style, H5ElementTag& element) {
    static_assert(std::is_trivially_copyable_v<YGStyle>);
    YGStyle& current = node()->getStyle();
    const bool changed = std::memcmp(&current, &style, sizeof(YGStyle)) != 0;
    if (changed) std::memcpy(&current, &style, sizeof(YGStyle));
    // A measured size may depend on any other style, and a root's place depends on the viewport.
    if (changed) {
        mark_style_dirty();
    } else if (remeasure_ == Remeasure::OnRestyle || !has_parent()) {
        mark_dirty();
    }
    // What else moves an element without changing its layout box, its position kind and its transform,
    // forgets its geometry where it is read.
    if (changed) element.invalidate_geometry();
}

void H5CssLayout::set_offset(Edge edge, const H5CssLength& offset) {
    node()->getStyle().position()[to_yoga(kYogaEdge, edge)] = to_yg_value(offset, element());
    mark_style_dirty();
}

void H5CssLayout::mark_dirty() {
    mark_dirty_from(node());
}

// A dirty node's owner is dirty too, but for a node that waits to be laid out in place, whose own box the
// change may now move. A node below a hidden one stays dirty, and a change there reaches no further.
void H5CssLayout::mark_style_dirty() {
    YGNode* node = this->node();
    if (!node->isDirty()) {
        node->setDirty(true);
        node->setLayoutComputedFlexBasis(YGFloatOptional());
    } else if (!waiting_) {
        return;
    }
    mark_dirty_from(node->getOwner());
}

// What yoga does to mark a node and its ancestors dirty, but for the stop at a node that bounds the layout. A
// dirty node has dirty ancestors up to the root or to a node that waits to be laid out in place, so the climb
// also ends at the first node that is dirty already.
void H5CssLayout::mark_dirty_from(YGNode* node) {
    for (; node && !node->isDirty(); node = node->getOwner()) {
        node->setDirty(true);
        node->setLayoutComputedFlexBasis(YGFloatOptional());
        H5CssLayout& layout = layout_of(node);
        if (!layout.bounds_layout()) continue;
        if (!std::exchange(layout.waiting_, true)) waiting_in_place.push_back(&layout);
        // The ancestors' elements would each have been told by yoga; their frame must still come down here.
        layout.element().mark_need_update();
        return;
    }
}

bool H5CssLayout::bounds_layout() const {
    const YGNode* node = this->node();
    const YGStyle& style = node->getStyle();
    if (!node->getOwner() || style.display() == YGDisplayNone) return false;
    // Yoga sizes a node by its minimum where it equals its maximum, so each of the three is in pixels or
    // unset.
    for (const YGDimension axis : kYogaAxis) {
        if (!is_pixels(style.dimensions()[axis]) || !is_pixels_or_unset(style.minDimensions()[axis]) ||
            !is_pixels_or_unset(style.maxDimensions()[axis])) {
            return false;
        }
    }
    // A set flex basis sizes the node along its owner's main axis in place of its width or height. Yoga keeps
    // the basis it worked out first, which comes from the width or height where the owner's size was not
    // known yet, until the node is dirty: the owner's layout then changes with the node's content.
    const YGUnit basis = node->resolveFlexBasisPtr().unit;
    if (basis != YGUnitAuto && basis != YGUnitUndefined) return false;
    // A baseline comes from the content; a hidden ancestor lays out nothing below it.
    for (YGNode* owner = node->getOwner(); owner; owner = owner->getOwner()) {
        if (owner->getStyle().display() == YGDisplayNone || is_baseline_layout(*owner)) return false;
    }
    return true;
}

bool H5CssLayout::is_dirty() const {
    return node()->isDirty();
}

Size H5CssLayout::fixed_size(const H5ElementTag& element) {
    const H5Document* document = element.get_document();
    if (!document) return {};
    const auto resolve = [&](const H5CssLength& length, int viewport) {
        return length.is_percent() ? length.resolve(static_cast<float>(viewport))
                                   : length_in_pixels(length, element);
    };
    const H5CSSStyles& styles = element.get_styles();
    return {resolve(styles.width, document->get_width()),
            resolve(styles.height, document->get_viewport_height())};
}

// ---- Layout ----

void H5CssLayout::calculate(float width, float height) {
    const Size available{width, height};
    if (std::exchange(available_size_, available) != available) mark_dirty();
    close_all_empty_slots();
    lay_out_waiting_in_place();
    if (is_dirty()) YGNodeCalculateLayout(node(), width, height, YGDirectionLTR);
}

// Before the layout from the root, which reads the baselines and boxes below these nodes as they are now.
void H5CssLayout::lay_out_waiting_in_place() {
    if (waiting_in_place.empty()) return;
    const auto done = [](H5CssLayout* layout) {
        layout->waiting_ = false;
        return true;
    };
    // Laying a node out calls back into no element but to measure, which changes no tree.
    bool owners_marked = false;
    std::erase_if(waiting_in_place, [&](H5CssLayout* layout) {
        YGNode* node = layout->node();
        YGNode* owner = node->getOwner();
        // A node that was laid out since, or whose owner is dirty too, is laid out with the tree.
        if (!node->isDirty() || !owner || owner->isDirty()) return done(layout);
        if (!lies_below(node, this->node())) return node == this->node() && done(layout);
        // Where the tree is laid out through an ancestor anyway, the node is laid out with it: its subtree,
        // laid out in place for the sizes of the last layout, would answer the new sizes from answers cached
        // for the old ones, which yoga takes for any size close enough or any looser bound.
        if (!has_dirty_ancestor(owner, this->node())) {
            const auto& size = node->getLayout().dimensions;
            const std::array before{size[YGDimensionWidth], size[YGDimensionHeight]};
            if (layout->bounds_layout() && YGNodeLayoutInPlace(node)) {
                layout->element().request_placement();
                // The box holds by what bounds_layout checks; where it did not, the tree around it is laid
                // out too. The node stays listed until the others have been laid out.
                if (std::bit_cast<uint64_t>(before) ==
                    std::bit_cast<uint64_t>(std::array{size[YGDimensionWidth], size[YGDimensionHeight]}))
                    return false;
            }
        }
        owner->markDirtyAndPropogate();
        owners_marked = true;
        return done(layout);
    });
    // A node laid out in place below one that a later node's new size left dirty is laid out with the tree.
    std::erase_if(waiting_in_place, [&](H5CssLayout* layout) {
        YGNode* node = layout->node();
        if (node == this->node() || !lies_below(node, this->node())) return false;
        if (owners_marked && has_dirty_ancestor(node, this->node())) node->markDirtyAndPropogate();
        return done(layout);
    });
}

void H5CssLayout::keep_far_edge_anchor(Size laid_out, Size target) {
    shift_if_far_anchored(node(), YGEdgeLeft, YGEdgeRight, target.width - laid_out.width);
    shift_if_far_anchored(node(), YGEdgeTop, YGEdgeBottom, target.height - laid_out.height);
}

Rect H5CssLayout::take_box() {
    if (const float width = layout_size(Axis::Width); !std::isnan(width)) applied_size_.width = width;
    if (const float height = layout_size(Axis::Height); !std::isnan(height)) applied_size_.height = height;
    return {layout_position(Edge::Left), layout_position(Edge::Top), applied_size_.width,
            applied_size_.height};
}

bool H5CssLayout::has_new_layout() const {
    return node()->getHasNewLayout();
}

bool H5CssLayout::take_new_layout() {
    if (!node()->getHasNewLayout()) return false;
    node()->setHasNewLayout(false);
    return true;
}

float H5CssLayout::layout_position(Edge edge) const {
    return node()->getLayout().position[to_yoga(kYogaEdge, edge)];
}

float H5CssLayout::layout_size(Axis axis) const {
    return node()->getLayout().dimensions[to_yoga(kYogaAxis, axis)];
}

Rect H5CssLayout::margin_box() const {
    const auto room = [this](Edge edge) {
        const float value = margin(edge);
        return std::isnan(value) ? 0 : value;
    };
    const Edges margins{room(Edge::Left), room(Edge::Top), room(Edge::Right), room(Edge::Bottom)};
    return {layout_position(Edge::Left) - margins.left, layout_position(Edge::Top) - margins.top,
            layout_size(Axis::Width) + margins.horizontal(), layout_size(Axis::Height) + margins.vertical()};
}

// ---- For computed-style text ----

float H5CssLayout::margin(Edge edge) const {
    return resolve_style_length(node(), style_of(node()).margin()[to_yoga(kYogaEdge, edge)],
                                YGDimensionWidth);
}

float H5CssLayout::padding(Edge edge) const {
    return resolve_style_length(node(), style_of(node()).padding()[to_yoga(kYogaEdge, edge)],
                                YGDimensionWidth);
}

float H5CssLayout::min_size(Axis axis) const {
    const YGDimension dimension = to_yoga(kYogaAxis, axis);
    return resolve_style_length(node(), style_of(node()).minDimensions()[dimension], dimension);
}

float H5CssLayout::max_size(Axis axis) const {
    const YGDimension dimension = to_yoga(kYogaAxis, axis);
    return resolve_style_length(node(), style_of(node()).maxDimensions()[dimension], dimension);
}

float H5CssLayout::flex_grow() const {
    return YGNodeStyleGetFlexGrow(node());
}

float H5CssLayout::flex_shrink() const {
    return YGNodeStyleGetFlexShrink(node());
}

std::string H5CssLayout::edges_text() const {
    const double left = margin(Edge::Left);
    const double top = margin(Edge::Top);
    const double right = margin(Edge::Right);
    const double bottom = margin(Edge::Bottom);
    if (left != right) return string_format("%fpx %fpx %fpx %fpx", top, right, bottom, left);
    if (top != bottom) return string_format("%fpx %fpx %fpx", top, left, bottom);
    if (top != left) return string_format("%fpx %fpx", top, left);
    return string_format("%fpx", top);
}

std::string_view H5CssLayout::align_items_text() const {
    return YGAlignToString(style_of(node()).alignItems());
}

std::string_view H5CssLayout::align_content_text() const {
    return YGAlignToString(style_of(node()).alignContent());
}

std::string_view H5CssLayout::align_self_text() const {
    return YGAlignToString(style_of(node()).alignSelf());
}

std::string_view H5CssLayout::justify_content_text() const {
    return YGJustifyToString(style_of(node()).justifyContent());
}

std::string_view H5CssLayout::flex_wrap_text() const {
    // Pages read these three in this spelling, not as CSS keywords.
    const YGWrap wrap = style_of(node()).flexWrap();
    if (wrap == YGWrapNoWrap) return "NoWrap";
    return wrap == YGWrapWrap ? "Wrap" : "WrapReverse";
}

std::string_view H5CssLayout::position_type_text() const {
    return YGPositionTypeToString(style_of(node()).positionType());
}

}  // namespace orvane
