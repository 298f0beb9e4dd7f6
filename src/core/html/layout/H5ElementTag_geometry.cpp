// A tag element's box model, transform and clip, and the hit test.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ranges>

#include "core/html/document/H5Document.h"
#include "core/html/dom/DomRect.h"
#include "core/html/dom/H5ElementTag.h"
#include "platform/compiler.h"

namespace orvane {
namespace {

// A percentage is not resolved here: it counts as its bare number.
Edges bare_numbers(const LengthEdges& edges) {
    return {edges.left.value, edges.top.value, edges.right.value, edges.bottom.value};
}

Rect inset_box(Size size, const Edges& insets) {
    return {insets.left, insets.top, size.width - insets.horizontal(), size.height - insets.vertical()};
}

}  // namespace

Edges H5ElementTag::get_margins() const {
    return bare_numbers(get_styles().margin);
}

Edges H5ElementTag::get_paddings() const {
    return bare_numbers(get_styles().padding);
}

Edges H5ElementTag::get_border_widths() const {
    const H5CssBorder* border = get_styles().border();
    if (!border) return {};
    return bare_numbers({border->left.width, border->top.width, border->right.width, border->bottom.width});
}

Rect H5ElementTag::get_padding_rect() const {
    const Edges border = get_border_widths();
    return inset_box(get_layout_box().size(), {std::trunc(border.left), std::trunc(border.top),
                                               std::trunc(border.right), std::trunc(border.bottom)});
}

Rect H5ElementTag::get_content_rect() const {
    const Edges border = get_border_widths();
    const Edges padding = get_paddings();
    return inset_box(get_layout_box().size(), {border.left + padding.left, border.top + padding.top,
                                               border.right + padding.right, border.bottom + padding.bottom});
}

void H5ElementTag::get_box_size(Size& size) {
    size = get_layout_box().size();
    if (size.width > 0 && size.height > 0) return;
    size = {};
    for (const ObjectPtr<H5Element>& child : children_) {
        Size child_size;
        child->get_box_size(child_size);
        size = {std::max(size.width, child_size.width), std::max(size.height, child_size.height)};
    }
}

Size H5ElementTag::get_scroll_range() const {
    const ContentBounds bounds = H5ElementTag::get_content_bounds();
    if (bounds.is_empty()) return {};
    // Reversed content grows past the top or left edge.
    Size range{bounds.max.x, bounds.max.y};
    if (get_styles().flex_direction == FlexDirection::RowReverse) range.width -= bounds.min.x;
    if (get_styles().flex_direction == FlexDirection::ColumnReverse) range.height -= bounds.min.y;
    return range;
}

ObjectPtr<DomRect> H5ElementTag::getBoundingClientRect() {
    H5Document* document = get_document();
    if (!document) return nullptr;
    document->update_body(0, true);
    ObjectPtr<DomRect>& rect = ensure_rare().client_rect;
    if (!rect) rect = make_object<DomRect>();
    rect->set_rect(get_global_rect());
    return rect;
}

Matrix2D H5ElementTag::get_transform_matrix() const {
    const H5CSSStyles& styles = get_styles();
    const Matrix2D& transform = styles.transform.matrix();
    if (transform == Matrix2D()) return transform;
    const Point origin = styles.transform_origin.resolve(get_layout_box().size());
    return transform.translated({-origin.x, -origin.y}).moved(origin.x, origin.y);
}

// ---- Clipping ----

bool H5ElementTag::is_clipping() const {
    return get_styles().overflow == Overflow::Hidden || get_styles().overflow == Overflow::Scroll;
}

bool H5ElementTag::is_offset_or_transformed() const {
    const Edges offsets = bare_numbers(get_styles().offsets);
    const bool offset = std::ranges::any_of(
        std::array{offsets.left, offsets.top, offsets.right, offsets.bottom},
        [](float value) { return std::abs(value) > std::numeric_limits<float>::epsilon(); });
    return is_clipping() || offset || get_styles().position == H5CssPosition::Absolute ||
           get_styles().transform.matrix() != Matrix2D();
}

Rect H5ElementTag::get_clip_rect() {
    return is_clipping() ? get_padding_rect() : H5Element::get_clip_rect();
}

Matrix2D H5ElementTag::get_clip_matrix() {
    return is_clipping() ? getGlobalMatrix() : H5Element::get_clip_matrix();
}

// ---- Hit testing ----

namespace {

// Mapping a point and mapping a box round apart; a point this close to a box is never passed over.
constexpr float kHitSlack = 1.0f / 64;

bool holds_rect(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

Rect widened(const Rect& box, float by) {
    return {box.x - by, box.y - by, box.width + 2 * by, box.height + 2 * by};
}

bool is_finite(const Rect& rect) {
    return std::isfinite(rect.x) && std::isfinite(rect.y) && std::isfinite(rect.width) &&
           std::isfinite(rect.height);
}

// The furthest that a kept reach goes past an edge of the box.
constexpr float kMostOutset = std::numeric_limits<uint8_t>::max();

bool scales_at_least(const Matrix2D& matrix, float least) {
    return matrix.b == 0 && matrix.c == 0 && matrix.a >= least && matrix.d >= least;
}

// What one child gives the walk over its siblings, from the topmost down: the element hit, or null to go on.
OV_ALWAYS_INLINE H5ElementTag* hit_test_child(H5Element& node, int x, int y) {
    H5ElementTag* child = node.as_tag();
    // A subtree that cannot hold the point goes first: it is the cheapest test, and most children of a long
    // list fail it. "pointer-events: none" takes the child's whole subtree out.
    if (!child || child->is_pseudo_element() || child->passes_over(x, y) ||
        !child->pointer_events_enabled() || !child->is_hittable()) {
        return nullptr;
    }
    const bool inside = child->contains_point(x, y);
    if (!inside && child->is_clipped_at(x, y)) return nullptr;
    if (H5ElementTag* descendant = child->hit_test_children(x, y)) return descendant;
    return inside ? child : nullptr;
}

}  // namespace

void H5ElementTag::work_out_reach() {
    const Rect box = get_local_box();
    const HitReach reach = children_reach(box);
    flags_.hits_read_children = true;
    // Rounded up, the scale asks for a little more than it needs; one past the range asks for too much.
    const float units = std::ceil(reach.least_scale * kHitScaleUnits);
    // Rounded out, the reach holds a little more than it needs. NaN fails every comparison.
    const auto past = [](float by) { return std::ceil(std::max(by, 0.0f)); };
    const Edges outsets{past(box.x - reach.bounds.x), past(box.y - reach.bounds.y),
                        past(reach.bounds.right() - box.right()), past(reach.bounds.bottom() - box.bottom())};
    const bool fits = outsets.left <= kMostOutset && outsets.top <= kMostOutset &&
                      outsets.right <= kMostOutset && outsets.bottom <= kMostOutset;
    flags_.hits_inside = reach.inside && units <= std::numeric_limits<uint16_t>::max() && fits;
    hit_least_scale_ = flags_.hits_inside ? static_cast<uint16_t>(units) : 0;
    hit_outsets_ = {};
    if (flags_.hits_inside) {
        hit_outsets_ = {static_cast<uint8_t>(outsets.left), static_cast<uint8_t>(outsets.top),
                        static_cast<uint8_t>(outsets.right), static_cast<uint8_t>(outsets.bottom)};
    }
    // The index was made from the bounds that have just been forgotten. A reach worked out again for a
    // smaller scale follows a change of the matrix, which has forgotten the index already.
    if (!flags_.hits_inside_known) forget_hit_index();
    flags_.hits_inside_known = true;
}

// A reach for a scale that the element's matrix has gone below is still true, but holds under no matrix
// that the element has, and is worked out again for the matrix as it is. Under a matrix that turns or
// mirrors the element, no reach that depends on the scale holds.
bool H5ElementTag::keeps_hits_inside() {
    if (!flags_.hits_inside_known) work_out_reach();
    if (!flags_.hits_inside || hit_least_scale_ == 0) return flags_.hits_inside;
    if (scales_at_least(getGlobalMatrix(), kept_least_scale())) return true;
    if (!getGlobalMatrix().only_scales()) return false;
    work_out_reach();
    return flags_.hits_inside &&
           (hit_least_scale_ == 0 || scales_at_least(getGlobalMatrix(), kept_least_scale()));
}

H5ElementTag::HitReach H5ElementTag::hit_reach() {
    keeps_hits_inside();
    return {flags_.hits_inside, kept_least_scale(), kept_reach()};
}

std::optional<Rect> H5ElementTag::get_hit_bounds() {
    // A matrix that script set is not inverted for passes_over again: only the walk agrees with it.
    if (!keeps_hits_inside() || flags_.matrix_fixed) return std::nullopt;
    // passes_over maps the point into the element's box; these bounds map the box out into the window. The
    // two agree, but for rounding, while the matrix can be inverted and stretches no direction much more
    // than another.
    const Matrix2D& matrix = getGlobalMatrix();
    const float spread =
        matrix.a * matrix.a + matrix.b * matrix.b + matrix.c * matrix.c + matrix.d * matrix.d;
    if (!(std::abs(matrix.determinant()) >= spread / 100) ||
        get_inverse_global_matrix() == Matrix2D::scaling(0, 0)) {
        return std::nullopt;
    }
    const Rect bounds = matrix.map_bounds(widened(kept_reach(), kHitSlack));
    if (!is_finite(bounds)) return std::nullopt;
    // Far more than a float loses in mapping a point there and back.
    const float magnitude =
        std::abs(bounds.x) + std::abs(bounds.y) + std::abs(bounds.right()) + std::abs(bounds.bottom());
    return widened(bounds, 0.25f + magnitude / 10000);
}

const ChildHitIndex* H5ElementTag::ready_hit_index() {
    if (children_.size() < hit_index_threshold) return nullptr;
    // The index holds while the hit bounds are known, which this makes sure of, and is forgotten when they
    // are worked out again.
    keeps_hits_inside();
    std::unique_ptr<ChildHitIndex>& index = ensure_rare().hit_index;
    if (!index) index = std::make_unique<ChildHitIndex>();
    if (index->is_valid()) return index.get();
    if (index->walk_instead()) return nullptr;

    const std::span<const ObjectPtr<H5Element>> children = get_paint_order_children();
    index->clear();
    for (uint32_t place = 0; place < children.size(); ++place) {
        H5ElementTag* child = children[place]->as_tag();
        // The walk passes over the rest.
        if (!child || child->is_pseudo_element()) continue;
        if (const std::optional<Rect> bounds = child->get_hit_bounds()) {
            index->add_within(place, *bounds);
        } else {
            index->add_anywhere(place);
        }
    }
    index->finish();
    flags_.hits_read_children = true;
    return index.get();
}

H5ElementTag::HitReach H5ElementTag::children_reach(const Rect& box) {
    // hit_test_children finds nothing outside the box of an element that does not show its overflow.
    if (get_styles().overflow != Overflow::Visible) return {.bounds = box};
    // Every child is asked, hidden ones too, since a style can show them without moving them.
    HitReach reach{.bounds = box};
    for (const ObjectPtr<H5Element>& node : children_) {
        H5ElementTag* child = node->as_tag();
        if (!child || child->is_pseudo_element()) continue;
        const HitReach below = child->hit_reach();
        // A fixed node, and one whose matrix script set, do not move with this one.
        if (!reach.inside || !below.inside || child->is_fixed_position() || child->flags_.matrix_fixed) {
            reach.inside = false;
            continue;
        }
        const Rect below_bounds = child->get_local_matrix().map_bounds(below.bounds);
        if (!is_finite(below_bounds)) {
            reach.inside = false;
            continue;
        }
        reach.bounds = united(reach.bounds, below_bounds);
        if (below.least_scale == 0) continue;
        const Matrix2D& local = child->get_local_matrix();
        // The child's matrix is this one's times its local one: a scale of this one's that moves and scales
        // the child by at least its least scale.
        if (!local.only_scales()) {
            reach.inside = false;
        } else {
            reach.least_scale = std::max(reach.least_scale, below.least_scale / std::min(local.a, local.d));
        }
    }
    return reach;
}

// Tests the box whatever the element's visibility: a visible child of a hidden element can be hit. A node
// whose matrix script set keeps the inverse of its old place, while its children are drawn at the new one, so
// its box says nothing of where they lie.
bool H5ElementTag::passes_over(int x, int y) {
    if (!passes_over_subtrees || !keeps_hits_inside() || flags_.matrix_fixed) return false;
    const Point local = get_inverse_global_matrix().map({static_cast<float>(x), static_cast<float>(y)});
    return !holds_rect(widened(kept_reach(), kHitSlack), {local.x, local.y, 0, 0});
}

H5ElementTag* H5ElementTag::hit_test(int x, int y) {
    if (!is_hittable()) return nullptr;
    if (H5ElementTag* descendant = hit_test_children(x, y)) return descendant;
    return contains_point(x, y) && pointer_events_enabled() ? this : nullptr;
}

H5ElementTag* H5ElementTag::hit_test_children(int x, int y) {
    ++hit_tests_entered;
    if (get_styles().overflow != Overflow::Visible && !contains_point(x, y)) return nullptr;

    const ChildHitIndex* index = ready_hit_index();
    const std::span<const ObjectPtr<H5Element>> children = get_paint_order_children();
    if (index) {
        const Point point{static_cast<float>(x), static_cast<float>(y)};
        return index->find(point, [&](uint32_t place) { return hit_test_child(*children[place], x, y); });
    }
    flags_.hits_read_children = true;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (H5ElementTag* hit = hit_test_child(**it, x, y)) return hit;
    }
    return nullptr;
}

}  // namespace orvane
