// The walk that paints the tree: what is painted, in which order, and inside which clips, groups and layers.
#include <algorithm>
#include <bit>
#include <utility>

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/scroll/H5Scroll.h"

namespace orvane {
namespace {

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

// Elements whose content may change while nothing in the page marks them: their runs are never taken again.
constexpr uint32_t kPaintsByItself =
    ElementKind::Image | ElementKind::Canvas | ElementKind::Slot | ElementKind::Video | ElementKind::Audio;

constexpr uint32_t mix(uint32_t hash, uint32_t value) {
    return (hash ^ value) * 0x01000193u;
}

// What a subtree's records depend on besides the subtree itself, whose changes, its geometry's among them,
// mark it stale. The draw interface adds the frame that the records are relative to.
uint32_t context_digest(const PaintContext& context) {
    const Rect& clip = context.clip_rect;
    uint32_t hash = 0x811c9dc5u;
    for (const float value : {clip.x, clip.y, clip.width, clip.height, context.opacity}) {
        hash = mix(hash, std::bit_cast<uint32_t>(value));
    }
    hash =
        mix(hash, static_cast<uint32_t>(context.visibility.value) | static_cast<uint32_t>(context.pass) << 8 |
                      static_cast<uint32_t>(context.paint_all) << 16);
    return mix(hash, static_cast<uint32_t>(context.target ^ context.target >> 32));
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
    forget_visible_children();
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
    if (get_styles().position != H5CssPosition::Fixed || context.pass != PaintPass::Main) return false;
    context.document.defer_paint(*this);
    return true;
}

bool H5ElementTag::paint(PaintContext& context) {
    const bool paints_self = should_paint_self(context);
    if (!paints_self && !shows_a_child()) return false;
    if (defer_if_fixed(context)) return true;

    H5DocumentContainer& container = context.container;
    const PaintElementScope scope(container, *this);
    const bool is_layer = get_styles().render_layer == RenderLayer::Composite;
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
    if (scroll_ && get_styles().overflow_style != OverflowStyle::None) scroll_->paint_scrollbars(context);
    return true;
}

// Most elements that a paint reaches have either changed or lie below one that has.
inline void H5ElementTag::paint_or_repeat(PaintContext& context) {
    // Cleared before the paint, so that what marks the subtree while it is painted keeps it marked.
    const bool stale = is_dirty(Dirty::Paint);
    clear_dirty(Dirty::Paint);
    // A subtree that has just changed keeps no run: most that change once change again, as animations
    // do, and would only pay for the digest. The run it had names an earlier frame than the last.
    if (stale || !context.repeats || (get_kind_mask() & kPaintsByItself)) [[likely]] {
        if (get_kind_mask() & kPaintsByItself) context.container.note_unsteady();
        paint(context);
        keep_stale_after_paint();
    } else {
        repeat_or_paint(context);
    }
}

void H5ElementTag::repeat_or_paint(PaintContext& context) {
    H5DocumentContainer& container = context.container;
    const uint32_t digest = context_digest(context);
    if (container.repeat_run(paint_run_, digest)) return;
    const size_t deferred = context.document.deferred_paint_count();
    const RunStart start = container.start_run(digest);
    paint(context);
    keep_stale_after_paint();
    // A fixed element below is painted in the second pass, outside the run.
    if (is_dirty(Dirty::Paint) || context.document.deferred_paint_count() != deferred) {
        paint_run_ = {};
    } else {
        container.end_run(paint_run_, start);
    }
}

// An update still to come may change what was painted, and a node whose geometry stays stale hears of no
// move until it has been worked out again. Its parent, painted first, learns of it here.
inline void H5ElementTag::keep_stale_after_paint() {
    if (needs_update() || !flags_.geometry_valid) dirty_ |= Dirty::Paint;
    if (is_dirty(Dirty::Paint) && parent_) parent_->dirty_ |= Dirty::Paint;
}

VisibleChildren* H5ElementTag::kept_visible_children() {
    if (children_.size() < visible_children_threshold) return nullptr;
    std::unique_ptr<VisibleChildren>& kept = ensure_rare().visible_children;
    if (!kept) kept = std::make_unique<VisibleChildren>();
    return kept.get();
}

void H5ElementTag::paint_children(PaintContext& context) {
    if (children_.empty()) return;
    OV_PROFILE_ZONE("orvane::H5ElementTag::paint_children");
    PaintContext inner = context.faded_by(get_styles().opacity);
    inner.paint_all |= tag_flags_.no_clip;
    if (!(inner.opacity > 0)) return;

    // Inline in each of the walks below, as it runs for every child painted.
    const auto paint_child = [&](H5Element & child) __attribute__((always_inline)) {
        const H5CssVisibility own = child.get_visibility(true);
        inner.visibility = own == H5CssVisibility::Inherit ? context.visibility : own;
        if (!child.should_paint_self(inner) && !child.shows_a_child()) return;
        if (H5ElementTag* tag = child.as_tag()) {
            tag->paint_or_repeat(inner);
        } else {
            child.paint(inner);
        }
    };
    const Rect& visible_area = is_clipping() ? get_global_rect() : context.clip_rect;
    const std::span<const ObjectPtr<H5Element>> children = get_paint_order_children();
    if (inner.paint_all) {
        for (const ObjectPtr<H5Element>& child : children) paint_child(*child);
        return;
    }
    VisibleChildren* kept = kept_visible_children();
    if (kept && kept->holds(visible_area)) {
        for (const uint32_t place : kept->places()) paint_child(*children[place]);
        return;
    }
    // Right after its children moved, a long list keeps nowhere the children that it culls, unless a hit test
    // has asked where they lie: the next change may well come before anything asks again.
    const bool hit_tested = flags_.hits_read_children;
    flags_.hits_read_children = false;
    const bool keep_culled = hit_tested || !(kept && kept->moved_since_kept());
    const bool records = kept && kept->start_walk(visible_area);
    for (uint32_t place = 0; place < children.size(); ++place) {
        H5Element& child = *children[place];
        if (!child.is_out_of_flow() && child.culled_by(visible_area, keep_culled)) continue;
        if (records) kept->add(place);
        paint_child(child);
    }
    if (records) kept->finish();
}

}  // namespace orvane
