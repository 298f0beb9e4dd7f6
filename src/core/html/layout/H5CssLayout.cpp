// The layout node's yoga node and its life, and what the node hands back after a layout: the element's box
// and the values that computed-style text reads.
#include "core/html/layout/H5CssLayout.h"

#include <yoga/YGNode.h>
#include <yoga/Yoga.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/public/LinePool.h"
#include "common/public/NeverDestroyed.h"
#include "common/public/cache_hint.h"
#include "common/public/string_util.h"
#include "core/html/dom/H5Element.h"
#include "core/html/layout/layout_nodes.h"

namespace orvane {
namespace {

MeasureMode from_yoga(YGMeasureMode mode) {
    if (mode == YGMeasureModeExactly) return MeasureMode::Exactly;
    return mode == YGMeasureModeAtMost ? MeasureMode::AtMost : MeasureMode::Undefined;
}

// Yoga calls this through a plain function pointer, so the element has to be found from the node
// itself. It is installed by enable_measure alone, and on_measure gets both sizes together with
// what each means: exact, an upper limit or no limit.
YGSize measure_element(YGNodeRef node, float width, YGMeasureMode width_mode, float height,
                       YGMeasureMode height_mode) {
    const Size size =
        element_of(node).on_measure(width, from_yoga(width_mode), height, from_yoga(height_mode));
    return {size.width, size.height};
}

// The engine rounds boxes itself.
YGConfigRef unrounded_config() {
    // The static makes this run once, before the first node exists. It changes yoga's shared
    // default config rather than a copy, so whatever else uses that default is left unrounded as
    // well; a scale factor of 0 turns the rounding off.
    static const YGConfigRef config = [] {
        YGConfigSetPointScaleFactor(YGConfigGetDefault(), 0);
        return YGConfigGetDefault();
    }();
    return config;
}

// The const node selects yoga's read-only accessors, which give plain references to the stored
// values instead of proxies that can write to them.
const YGStyle& style_of(const YGNode* node) {
    return node->getStyle();
}

// A percentage refers to the parent's computed size along `axis`.
float resolve_style_length(const YGNode* node, YGValue length, YGDimension axis) {
    // Pixels come back as they are, and auto or unset as NaN. A width of 10% below a parent
    // computed 300 wide gives 10 * 300 / 100 = 30; without a parent a percentage gives 0.
    if (length.unit == YGUnitPoint) return length.value;
    if (length.unit != YGUnitPercent) return NAN;
    const YGNode* parent = node->getOwner();
    return parent ? length.value * parent->getLayout().dimensions[axis] / 100 : 0;
}

// Only the near edge is written. With both edges computed as -10 and a distance of 200, the near
// edge becomes 190 and the far one stays -10, so a second call changes nothing. A distance of 0
// leaves them equal, and a later call can still shift the box.
void shift_if_far_anchored(YGNodeRef node, YGEdge near_edge, YGEdge far_edge, float distance) {
    const YGStyle::Edges& offsets = style_of(node).position();
    const auto& computed = node->getLayout().position;
    // The two computed edges stop being equal once the box has been shifted, so it is shifted only once.
    if (offsets[near_edge].isUndefined() && !offsets[far_edge].isUndefined() &&
        computed[near_edge] == computed[far_edge]) {
        node->setLayoutPosition(computed[near_edge] + distance, near_edge);
    }
}

// The display-transition settings of the nodes that have any. Host thread only, like all layout.
std::unordered_map<const H5CssLayout*, H5CssDisplayTransition>& display_transitions() {
    static NeverDestroyed<std::unordered_map<const H5CssLayout*, H5CssDisplayTransition>> settings;
    return *settings;
}

// A block of seven cache lines for each node: what every layout reads of it lies in the first four.
LinePool& layout_blocks() {
    // A member added to the class can push it past this size and stop the build here; the pool's
    // blocks follow the size by themselves.
    static_assert(sizeof(H5CssLayout) == 7 * kCacheLineSize);
    static NeverDestroyed<LinePool> pool(sizeof(H5CssLayout), OV_SITE);
    return *pool;
}

}  // namespace

void* H5CssLayout::operator new(size_t size) {
    // The pool hands out blocks of a single size, so no other request can be served from it.
    if (size != sizeof(H5CssLayout)) [[unlikely]]
        allocation_failed("pool of layout nodes", size);
    return layout_blocks().allocate();
}

void H5CssLayout::operator delete(void* block) {
    layout_blocks().release(block);
}

H5CssLayout::H5CssLayout(H5Element& element) {
    static_assert(sizeof(YGNode) == sizeof(node_) && alignof(YGNode) <= 8);
    // The yoga node is built inside this record's own bytes, so it never has a separate allocation
    // to free. Its context is the way back from a yoga callback to the element.
    YGNode* node = new (node_) YGNode(unrounded_config());
    node->setContext(&element);
    node->setDirtiedFunc([](YGNodeRef node) { element_of(node).on_layout_dirty(); });
}

// What yoga does to free a node, but for the block, which is this record's.
H5CssLayout::~H5CssLayout() {
    // Yoga's lists are walked from here on.
    close_empty_slots();
    // These lists and maps hold the bare address of this record. The flags spare a search for the
    // nodes that were never entered.
    if (listed_) std::erase(with_empty_slots, this);
    if (waiting_) std::erase(waiting_in_place, this);
    if (has_space_) root_spaces().erase(this);
    // The pool may give this address to a later node, which would take over the old settings if
    // the entry stayed.
    if (auto& settings = display_transitions(); !settings.empty()) settings.erase(this);
    YGNode* node = this->node();
    if (const YGNodeRef owner = node->getOwner()) owner->removeChild(node);
    // The children outlive this node. Without this step their owner pointer would lead into the
    // freed block; with it each becomes a root.
    for (const YGNodeRef child : node->getChildren()) {
        if (child) child->setOwner(nullptr);
    }
    // The node lies in raw bytes, so nothing else runs its destructor, and it must run before the
    // block goes back to the pool.
    std::destroy_at(node);
}

// The reference is either to one shared default or to the map's entry, which stays in place when
// the map grows but ends with this node.
const H5CssDisplayTransition& H5CssLayout::display_transition() const {
    static const H5CssDisplayTransition none;
    const auto& settings = display_transitions();
    const auto found = settings.find(this);
    return found == settings.end() ? none : found->second;
}

void H5CssLayout::set_display_transition(const H5CssDisplayTransition& settings) {
    display_transitions().insert_or_assign(this, settings);
}

YGNode* H5CssLayout::node() const {
    // The array's type is bytes, so launder is needed to reach the YGNode that was constructed
    // there.
    return std::launder(reinterpret_cast<YGNode*>(node_));
}

H5Element& H5CssLayout::element() const {
    return element_of(node());
}

void H5CssLayout::enable_measure(Remeasure remeasure) {
    remeasure_ = remeasure;
    // Yoga refuses a measure function on a node that has children, so they have to leave first.
    remove_all_children();
    YGNodeSetMeasureFunc(node(), &measure_element);
    YGNodeSetBaselineFunc(node(), [](YGNodeRef node, float width, float height) {
        return element_of(node).get_font_metric(width, height);
    });
}

void H5CssLayout::keep_far_edge_anchor(Size laid_out, Size target) {
    // A root laid out in 800 by 600 and shown in 1000 by 600 passes 200 for the horizontal edges
    // and 0 for the vertical ones.
    shift_if_far_anchored(node(), YGEdgeLeft, YGEdgeRight, target.width - laid_out.width);
    shift_if_far_anchored(node(), YGEdgeTop, YGEdgeBottom, target.height - laid_out.height);
}

Rect H5CssLayout::take_box() {
    // Yoga reports NaN for a size it has not computed. Width and height are kept separately, so
    // one can be refreshed while the other holds its last value; the position is passed on
    // unchecked.
    if (const float width = layout_size(Axis::Width); !std::isnan(width)) applied_size_.width = width;
    if (const float height = layout_size(Axis::Height); !std::isnan(height)) applied_size_.height = height;
    return {layout_position(Edge::Left), layout_position(Edge::Top), applied_size_.width,
            applied_size_.height};
}

bool H5CssLayout::has_new_layout() const {
    return node()->getHasNewLayout();
}

bool H5CssLayout::take_new_layout() {
    // Reading clears the flag, so a second call returns false until another layout run computes
    // the node.
    if (!node()->getHasNewLayout()) return false;
    node()->setHasNewLayout(false);
    return true;
}

void H5CssLayout::ask_caches_for(Part part) const {
    if (part == Part::Box) return ask_caches(this, 0, kCacheLineSize);
    const YGStyle& style = node()->getStyle();
    ask_caches(&style, 0, sizeof style);
}

float H5CssLayout::layout_position(Edge edge) const {
    return node()->getLayout().position[to_yoga(kYogaEdge, edge)];
}

float H5CssLayout::layout_size(Axis axis) const {
    return node()->getLayout().dimensions[to_yoga(kYogaAxis, axis)];
}

Rect H5CssLayout::margin_box() const {
    // An unset or auto margin is NaN and would spoil every sum below. With left 10, width 100 and
    // margins of 5 left and 15 right, the result starts at 5 and is 120 wide.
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
    // Percentages on all four edges refer to the parent's width, as in CSS: a top margin of 5% in
    // a parent of 400 by 200 is 20, not 10. The paddings follow the same rule.
    return resolve_style_length(node(), style_of(node()).margin()[to_yoga(kYogaEdge, edge)],
                                YGDimensionWidth);
}

float H5CssLayout::padding(Edge edge) const {
    return resolve_style_length(node(), style_of(node()).padding()[to_yoga(kYogaEdge, edge)],
                                YGDimensionWidth);
}

float H5CssLayout::min_size(Axis axis) const {
    // Unlike margins, a percentage here refers to the parent's size along the same axis.
    const YGDimension dimension = to_yoga(kYogaAxis, axis);
    return resolve_style_length(node(), style_of(node()).minDimensions()[dimension], dimension);
}

float H5CssLayout::max_size(Axis axis) const {
    const YGDimension dimension = to_yoga(kYogaAxis, axis);
    return resolve_style_length(node(), style_of(node()).maxDimensions()[dimension], dimension);
}

float H5CssLayout::flex_grow() const {
    // Yoga answers an unset factor with its default, so no NaN comes from here or from
    // flex_shrink.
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
    // Each test relies on the ones before it, going from four values down to one. Top and bottom
    // 10 with left and right 20 pass the first two tests and end in the third, with top before
    // left.
    if (left != right) return string_format("%fpx %fpx %fpx %fpx", top, right, bottom, left);
    if (top != bottom) return string_format("%fpx %fpx %fpx", top, left, bottom);
    if (top != left) return string_format("%fpx %fpx", top, left);
    return string_format("%fpx", top);
}

std::string_view H5CssLayout::align_items_text() const {
    // The view points at a string constant inside yoga, so it outlives the node; the same holds
    // for the other texts taken from yoga.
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
