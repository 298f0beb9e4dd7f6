// The walk that paints the tree: what is painted, in which order, and inside which clips, groups and layers.
#include <algorithm>

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/scroll/H5Scroll.h"

namespace orvane {
namespace {

// Edges that touch count as overlapping.
bool rects_overlap(const Rect& a, const Rect& b) {
    return !(a.x > b.right() || b.x > a.right() || a.y > b.bottom() || b.y > a.bottom());
}

// Tag elements are sorted among their neighbours only: none moves past a text node or a comment.
void sort_by_z_index(ElementList& nodes) {
    const auto is_tag = [](const ObjectPtr<H5Element>& node) { return node->as_tag() != nullptr; };
    const auto is_below = [](const ObjectPtr<H5Element>& a, const ObjectPtr<H5Element>& b) {
        return a->as_tag()->get_z_index() < b->as_tag()->get_z_index();
    };
    for (auto run_end = nodes.begin(); run_end != nodes.end();) {
        const auto run = std::find_if(run_end, nodes.end(), is_tag);
        run_end = std::find_if_not(run, nodes.end(), is_tag);
        if (!std::is_sorted(run, run_end, is_below)) std::stable_sort(run, run_end, is_below);
    }
}

}  // namespace

bool H5Element::should_paint_self(const PaintContext& context) const {
    const H5ElementTag* tag = as_tag();
    H5CssVisibility visibility = tag ? tag->get_styles().visibility : H5CssVisibility::Inherit;
    if (visibility == H5CssVisibility::Inherit) visibility = context.visibility;
    return visibility == H5CssVisibility::Visible && has_box();
}

// A hidden element lets a visible child show, but one that is not displayed takes its subtree with it.
bool H5Element::shows_a_child() const {
    return has_visible_child() && get_display() != Display::None;
}

void H5ElementTag::forget_rare_paint_order() {
    rare_->paint_order_children.reset();
    forget_hit_index();
}

std::span<const ObjectPtr<H5Element>> H5ElementTag::get_paint_order_children() {
    if (!tag_flags_.z_ordered) return children_;
    std::unique_ptr<ElementList>& sorted = ensure_rare().paint_order_children;
    if (!sorted) {
        OV_PROFILE_ZONE("orvane::H5ElementTag::sort_children");
        sorted = std::make_unique<ElementList>(children_.begin(), children_.end());
        sort_by_z_index(*sorted);
    }
    return *sorted;
}

bool H5ElementTag::defer_if_fixed(PaintContext& context) {
    if (styles_.position != H5CssPosition::Fixed || context.pass != PaintPass::Main) return false;
    context.document.defer_paint(*this);
    return true;
}

bool H5ElementTag::paint(PaintContext& context) {
    const bool paints_self = should_paint_self(context);
    if (!paints_self && !shows_a_child()) return false;
    if (defer_if_fixed(context)) return true;

    H5DocumentContainer& container = context.container;
    const PaintElementScope scope(container, *this);
    const bool is_layer = styles_.render_layer == RenderLayer::Composite;
    if (is_layer)
        container.push_layer(context.target, object_id(), getGlobalMatrix(), get_layout_box().size());
    if (paints_self) paint_box(context);
    if (has_children()) {
        const ChildFrameScope frame(context, *this);
        paint_children(context);
    } else {
        paint_children(context);  // An override may have content of its own.
    }
    if (is_layer) container.pop_layer(context.target);
    if (scroll_ && styles_.overflow_style != OverflowStyle::None) scroll_->paint_scrollbars(context);
    return true;
}

void H5ElementTag::paint_children(PaintContext& context) {
    if (children_.empty()) return;
    OV_PROFILE_ZONE("orvane::H5ElementTag::paint_children");
    PaintContext inner = context.faded_by(styles_.opacity);
    inner.paint_all |= tag_flags_.no_clip;
    if (!(inner.opacity > 0)) return;

    const Rect& visible_area = is_clipping() ? get_global_rect() : context.clip_rect;
    for (const ObjectPtr<H5Element>& child : get_paint_order_children()) {
        if (!inner.paint_all && !child->is_out_of_flow() &&
            !rects_overlap(child->get_global_rect(), visible_area)) {
            continue;
        }
        const H5CssVisibility own = child->get_visibility(true);
        inner.visibility = own == H5CssVisibility::Inherit ? context.visibility : own;
        if (child->should_paint_self(inner) || child->shows_a_child()) child->paint(inner);
    }
}

}  // namespace orvane
