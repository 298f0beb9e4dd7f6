// A tag element's box model, transform and clip, and the hit test.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <ranges>

#include "core/html/document/H5Document.h"
#include "core/html/dom/DomRect.h"
#include "core/html/dom/H5ElementTag.h"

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
    return bare_numbers(styles_.margin);
}

Edges H5ElementTag::get_paddings() const {
    return bare_numbers(styles_.padding);
}

Edges H5ElementTag::get_border_widths() const {
    const H5CssBorder* border = styles_.border();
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
    if (styles_.flex_direction == FlexDirection::RowReverse) range.width -= bounds.min.x;
    if (styles_.flex_direction == FlexDirection::ColumnReverse) range.height -= bounds.min.y;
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
    const Matrix2D& transform = styles_.transform.matrix();
    if (transform == Matrix2D()) return transform;
    const Point origin = styles_.transform_origin.resolve(get_layout_box().size());
    return Matrix2D::translation(origin.x, origin.y) * transform *
           Matrix2D::translation(-origin.x, -origin.y);
}

// ---- Clipping ----

bool H5ElementTag::is_clipping() const {
    return styles_.overflow == Overflow::Hidden || styles_.overflow == Overflow::Scroll;
}

bool H5ElementTag::is_offset_or_transformed() const {
    const Edges offsets = bare_numbers(styles_.offsets);
    const bool offset = std::ranges::any_of(
        std::array{offsets.left, offsets.top, offsets.right, offsets.bottom},
        [](float value) { return std::abs(value) > std::numeric_limits<float>::epsilon(); });
    return is_clipping() || offset || styles_.position == H5CssPosition::Absolute ||
           styles_.transform.matrix() != Matrix2D();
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

}  // namespace

bool H5ElementTag::keeps_hits_inside() {
    if (!flags_.hits_inside_known) {
        update_geometry();
        flags_.hits_inside = children_stay_inside(get_local_box());
        flags_.hits_inside_known = true;
    }
    return flags_.hits_inside;
}

bool H5ElementTag::children_stay_inside(const Rect& box) {
    // Every child is asked, hidden ones too, since a style can show them without moving them.
    bool inside = true;
    for (const ObjectPtr<H5Element>& node : children_) {
        H5ElementTag* child = node->as_tag();
        if (!child || child->is_pseudo_element()) continue;
        const bool child_inside = child->keeps_hits_inside();
        // A fixed node, and one whose matrix script set, do not move with this one.
        inside = inside && child_inside && !child->is_fixed_position() && !child->flags_.matrix_fixed &&
                 holds_rect(box, child->get_local_matrix().map_bounds(child->get_local_box()));
    }
    return inside;
}

// Tests the box whatever the element's visibility: a visible child of a hidden element can be hit.
bool H5ElementTag::passes_over(int x, int y) {
    if (!keeps_hits_inside()) return false;
    const Point local = get_inverse_global_matrix().map({static_cast<float>(x), static_cast<float>(y)});
    const Rect box = get_local_box();
    return !holds_rect(
        {box.x - kHitSlack, box.y - kHitSlack, box.width + 2 * kHitSlack, box.height + 2 * kHitSlack},
        {local.x, local.y, 0, 0});
}

H5ElementTag* H5ElementTag::hit_test(int x, int y) {
    if (!is_hittable()) return nullptr;
    if (H5ElementTag* descendant = hit_test_children(x, y)) return descendant;
    return contains_point(x, y) && pointer_events_enabled() ? this : nullptr;
}

H5ElementTag* H5ElementTag::hit_test_children(int x, int y) {
    if (styles_.overflow != Overflow::Visible && !contains_point(x, y)) return nullptr;

    const auto& children = get_paint_order_children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const ObjectPtr<H5Element>& node = *it;
        H5ElementTag* child = node->as_tag();
        // A subtree that cannot hold the point goes first: it is the cheapest test, and most children of a
        // long list fail it. "pointer-events: none" takes the child's whole subtree out.
        if (!child || child->is_pseudo_element() || child->passes_over(x, y) ||
            !child->pointer_events_enabled() || !child->is_hittable()) {
            continue;
        }
        const bool inside = child->contains_point(x, y);
        if (!inside && child->is_clipped_at(x, y)) continue;
        if (H5ElementTag* descendant = child->hit_test_children(x, y)) return descendant;
        if (inside) return child;
    }
    return nullptr;
}

}  // namespace orvane
