// Where a node is placed after a layout pass, where it is in the window, and which points fall into it.
#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane {
namespace {

// A box without any extent, and one that a matrix has flattened, hold no point at all.
bool holds_point(const Rect& box, const Matrix2D& inverse, Point local) {
    return !box.is_zero_sized() && inverse != Matrix2D::scaling(0, 0) && box.contains(local);
}

// The bounds of a box of `size` at the origin, as `matrix.map_bounds` gives them. Most boxes are only moved,
// and theirs need neither products nor a look at each corner; the sums are the ones that the mapping does.
Rect window_bounds(const Matrix2D& matrix, Size size) {
    const bool moves_only = matrix.a == 1 && matrix.b == 0 && matrix.c == 0 && matrix.d == 1;
    if (!moves_only ||
        !(size.width >= 0 && size.width < INFINITY && size.height >= 0 && size.height < INFINITY))
        return matrix.map_bounds({0, 0, size.width, size.height});
    const float x = 0.0f + matrix.tx, y = 0.0f + matrix.ty;
    return {x, y, (size.width + matrix.tx) - x, (size.height + matrix.ty) - y};
}

// The turns of a node's inverse while it is not worked out for the global matrix as it is: only a hit test or
// a mapping from the window asks for it, of few of the nodes that a paint places. An inverse that really has
// these turns is only worked out again each time.
constexpr int32_t kInverseUnknown = INT32_MIN;

// Edges that touch count as overlapping.
bool rects_overlap(const Rect& a, const Rect& b) {
    return !(a.x > b.right() || b.x > a.right() || a.y > b.bottom() || b.y > a.bottom());
}

Point window_point(int x, int y) {
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

void H5Element::apply_layout(float) {
    if (!layout_) return;
    layout_->take_new_layout();
    place_box();
}

void H5Element::place_box() {
    if (!layout_) return;
    Rect box = layout_->take_box();
    if (parent_ && parent_->get_scroll()) parent_->apply_scroll_offset(*this, box);
    set_layout_rect(box);
}

bool H5Element::take_placement(bool parent_laid_out) {
    const bool requested = is_dirty(Dirty::Placement);
    clear_dirty(Dirty::Placement);
    return requested || !layout_ || (parent_laid_out && layout_->has_new_layout());
}

void H5Element::request_placement() {
    for (H5Element* node = this; node; node = node->parent_) {
        node->dirty_ |= Dirty::Placement;
        node->note_pending();
    }
}

void H5Element::set_layout_rect(const Rect& box) {
    if (box == layout_box_) return;
    const bool resized = box.size() != layout_box_.size();
    layout_box_ = box;
    invalidate_geometry();
    if (resized) {
        // The box that holds what lies below the node.
        forget_hit_bounds();
        // Only these kinds override it (see kOwnPlacement), and the table would be read for it alone.
        if (is_kind(kOwnPlacement)) on_box_changed();
    }
}

void H5Element::invalidate_geometry() {
    // The parent tells by the node's place in it whether the node's subtree stays in its box, and a stale
    // node may have moved since its parent last asked, as it may have in the parent's paint. What lies below
    // keeps its place in the node.
    if (parent_) {
        parent_->forget_hit_bounds();
        parent_->forget_visible_children();
    }
    forget_window_geometry();
}

void H5Element::forget_window_geometry() {
    // A node only becomes valid after the parent that it depends on, so below a stale node all is stale.
    if (!flags_.geometry_valid) return;
    flags_.geometry_valid = false;
    mark_paint_stale();
    if (H5ElementTag* tag = as_tag()) {
        // The index and the visible children hold the children by their bounds in the window.
        tag->forget_child_bounds();
        // Children that nothing has asked where they are since the last time are not read again, as an
        // element that moves on every frame would read each of its hidden or culled children.
        if (tag->tag_flags_.children_geometry_stale) return;
        for (const ObjectPtr<H5Element>& child : tag->get_children()) child->forget_window_geometry();
        tag->tag_flags_.children_geometry_stale = true;
    }
}

// A tag's transform and position are its class's own, called by name: its class's table lies on a line of
// the node that a walk over the children reads for nothing else.
[[gnu::always_inline]] inline Matrix2D H5Element::placed_transform() const {
    const H5ElementTag* tag = as_tag();
    return (tag ? tag->get_transform_matrix() : get_transform_matrix()).moved(layout_box_.x, layout_box_.y);
}

[[gnu::always_inline]] inline bool H5Element::fixed_in_window() const {
    const H5ElementTag* tag = as_tag();
    return tag ? tag->is_fixed_position() : is_fixed_position();
}

// Inline in both of their callers, as update_geometry runs for every node that a paint places, as do the two
// above.
[[gnu::always_inline]] inline H5Element::WindowGeometry H5Element::work_out_geometry() const {
    const Matrix2D local = placed_transform();
    const Matrix2D global = parent_ && !fixed_in_window() ? parent_->getGlobalMatrix() * local : local;
    return {local, global, window_bounds(global, layout_box_.size())};
}

[[gnu::always_inline]] inline void H5Element::keep_geometry(const WindowGeometry& geometry) {
    local_matrix_ = geometry.local;
    global_matrix_ = geometry.global;
    inverse_global_matrix_.turns = kInverseUnknown;
    window_box_ = geometry.box;
}

void H5Element::update_geometry() {
    if (flags_.geometry_valid) return;
    flags_.geometry_valid = true;
    if (parent_) parent_->tag_flags_.children_geometry_stale = false;
    if (flags_.matrix_fixed) return;
    keep_geometry(work_out_geometry());
}

bool H5Element::culled_by(const Rect& area, bool keep_culled) {
    if (!flags_.geometry_valid && !flags_.matrix_fixed && !keep_culled) {
        const WindowGeometry geometry = work_out_geometry();
        if (!rects_overlap(geometry.box, area)) return true;
        // As update_geometry keeps it.
        flags_.geometry_valid = true;
        if (parent_) parent_->tag_flags_.children_geometry_stale = false;
        keep_geometry(geometry);
        return false;
    }
    update_geometry();
    return !rects_overlap(window_box_, area);
}

const Matrix2D& H5Element::get_local_matrix() {
    update_geometry();
    return local_matrix_;
}

const Matrix2D& H5Element::getGlobalMatrix() {
    update_geometry();
    return global_matrix_;
}

void H5Element::take_inverse() {
    if (inverse_global_matrix_.turns == kInverseUnknown) inverse_global_matrix_ = global_matrix_.inverse();
}

const Matrix2D& H5Element::get_inverse_global_matrix() {
    update_geometry();
    take_inverse();
    return inverse_global_matrix_;
}

const Rect& H5Element::get_global_rect() {
    update_geometry();
    return window_box_;
}

void H5Element::set_global_matrix(const Matrix2D& matrix) {
    // update_geometry leaves a pinned node's inverse and window box as they were, so they are worked out for
    // where the node is now: a node that nothing has asked for since it moved would keep an old place.
    update_geometry();
    take_inverse();
    invalidate_geometry();
    global_matrix_ = matrix;
    flags_.matrix_fixed = true;
    mark_need_update();
}

IntPoint H5Element::global_to_local(IntPoint point) {
    const Point local = get_inverse_global_matrix().map(window_point(point.x, point.y));
    return {truncate_to<int32_t>(local.x), truncate_to<int32_t>(local.y)};
}

bool H5Element::is_clipping() const {
    return parent_ && parent_->is_clipping();
}

bool H5Element::is_offset_or_transformed() const {
    return parent_ && parent_->is_offset_or_transformed();
}

Rect H5Element::get_clip_rect() {
    return parent_ ? parent_->get_clip_rect() : get_local_box();
}

Matrix2D H5Element::get_clip_matrix() {
    return parent_ ? parent_->get_clip_matrix() : getGlobalMatrix();
}

bool H5Element::has_box() const {
    if (!layout_ || is_comment() || get_display() == Display::None) return false;
    const bool flat = layout_box_.width == 0 || layout_box_.height == 0;
    return !(flat && get_overflow() == Overflow::Hidden);
}

bool H5Element::is_hittable() const {
    return has_box() && get_visibility(false) == H5CssVisibility::Visible;
}

bool H5Element::contains_point(int x, int y) {
    if (!is_hittable()) return false;
    const Matrix2D& inverse = get_inverse_global_matrix();
    const Point local = inverse.map(window_point(x, y));
    if (!holds_point(get_local_box(), inverse, local)) return false;
    last_hit_point_ = local;
    return true;
}

void H5Element::forget_known_hit_bounds() {
    // Where a node does not know its bounds, neither do its ancestors.
    for (H5Element* node = this; node && node->flags_.hits_inside_known; node = node->parent_) {
        node->flags_.hits_inside_known = false;
    }
}

bool H5Element::is_clipped_at(int x, int y) {
    if (!is_clipping()) return false;
    const Matrix2D& inverse = get_inverse_global_matrix();
    return !holds_point(get_clip_rect(), inverse, inverse.map(window_point(x, y)));
}

}  // namespace orvane
