// A tag element's share of a frame: bringing its styles up to date, and taking over the layout's results.
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "common/public/Profiler.h"
#include "common/public/cache_hint.h"
#include "core/html/animation/AnimationComponent.h"
#include "core/html/animation/H5CssTransitionScope.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/scroll/H5Scroll.h"
#include "core/html/style/style_sharing.h"
#include "core/html/text/H5ElementTextField.h"

namespace orvane {
namespace {

// A child's own visibility, as get_visibility(true) gives it: a tag's is its computed one, read without a
// call.
H5CssVisibility own_visibility(const H5Element& child) {
    const H5ElementTag* tag = child.as_tag();
    return tag ? tag->get_styles().visibility : child.get_visibility(true);
}

ContentBounds bounds_of(const ChildList& children) {
    ContentBounds bounds;
    for (const ObjectPtr<H5Element>& child : children) {
        if (!child->get_layout() || child->is_comment()) continue;
        const Rect box = child->get_layout()->margin_box();
        bounds.min = {std::min(bounds.min.x, box.x), std::min(bounds.min.y, box.y)};
        bounds.max = {std::max(bounds.max.x, box.right()), std::max(bounds.max.y, box.bottom())};
    }
    return bounds;
}

}  // namespace

void H5ElementTag::update(float dt) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::update");
    H5Element::update(dt);
    if (is_dirty(Dirty::SiblingRules)) {
        clear_dirty(Dirty::SiblingRules);
        for (const ObjectPtr<H5Element>& child : children_) child->find_styles_changes();
    }
    if (rare_ && !rare_->later_siblings.empty()) restyle_marked_children();
    const bool restyled = is_dirty(Dirty::Styles);
    if (restyled) update_styles();
    if (is_dirty(Dirty::LayoutNode)) {
        // A layout node that turns dirty asks its element for an update, but the layout that follows this
        // one takes the new style in.
        const bool requested = needs_update();
        setup_yoga_style();
        flags_.need_update = requested;
    }
    if (children_.size() < StyleDonors::kFewestChildren) {
        update_children(dt, restyled);
    } else {
        // Children restyled in their updates take over what a sibling like them came out with.
        auto walk = [&] { update_children(dt, restyled); };
        StyleDonors::with_table(*this, walk);
    }
    // The animation step starts below the root, whose own animations would therefore never finish.
    if (animation_ && animation_->is_playing() && get_parent_element()) mark_need_update();
    if (is_fixed_position() && get_parent_element()) lay_out_fixed(dt);
}

void H5ElementTag::update_styles() {
    tag_flags_.has_transition_name = declared_style_.find(atoms::kTransitionName) ||
                                     std::as_const(*this).get_inline_style().find(atoms::kTransitionName);
    const FlexDirection direction = get_styles().flex_direction;
    const bool for_ancestor = is_dirty(Dirty::ForAncestor);
    std::optional<H5CssTransitionScope> transitions;
    if (!for_ancestor) transitions.emplace(*this);
    const bool has_z_index = parse_layout_styles(false);
    parse_render_styles(false);
    if (H5ElementTag* parent = get_parent_element(); parent && has_z_index) parent->sort_children();
    if (!for_ancestor && scroll_ && get_styles().flex_direction != direction) scroll_->parse_options();
}

void H5ElementTag::update_children(float dt, bool restyled) {
    if (!tag_flags_.tracks_pending || !update_pending_children(dt)) update_every_child(dt, restyled);
}

// Updates the children that asked for it, in order, and learns from all of them whether any is out of flow
// and whether any is visible. An element with many children counts both, and keeps the children with work.
void H5ElementTag::update_every_child(float dt, bool restyled) {
    const bool own_out_of_flow = get_styles().position != H5CssPosition::Relative;
    if (children_.size() < kFewestTracked) {
        // A child without work keeps what was counted of it, as in the kept list below, so that the walk
        // reads no more of it than its flags. A change of the list, or of the element's own visibility that
        // its text children take, counts them all again.
        const bool own_visible = get_styles().visibility == H5CssVisibility::Visible;
        const bool recount = !tag_flags_.children_counted || tag_flags_.counted_own_visible != own_visible;
        if (!recount && !tag_flags_.child_work) {
            set_out_of_flow(own_out_of_flow || tag_flags_.children_out_of_flow);
            return;
        }
        tag_flags_.children_counted = true;
        tag_flags_.counted_own_visible = own_visible;
        bool out_of_flow = false;
        bool visible_child = false;
        for (const ObjectPtr<H5Element>& child : children_) {
            Flags& flags = child->flags_;
            const bool updated = flags.need_update;
            if (updated) child->update(dt);
            if (updated || recount) {
                flags.counted_out_of_flow = child->is_out_of_flow();
                flags.counted_visible = own_visibility(*child) == H5CssVisibility::Visible;
            }
            out_of_flow |= flags.counted_out_of_flow;
            visible_child |= flags.counted_visible;
        }
        tag_flags_.children_out_of_flow = out_of_flow;
        set_out_of_flow(own_out_of_flow || out_of_flow);
        tag_flags_.has_visible_child = visible_child;
        return;
    }

    children_walked += children_.size();
    PendingChildren& pending = ensure_rare().pending;
    pending.clear();
    // A list that grows past the share that the passes walk it for would not be used: it is dropped then.
    const size_t most_kept = children_.size() / kTrackedShare;
    tag_flags_.tracks_pending = true;
    children_.know_slots();
    uint32_t out_of_flow = 0;
    uint32_t visible = 0;
    const std::span<const ObjectPtr<H5Element>> children = children_;
    size_t index = 0;
    for (; index < children.size(); ++index) {
        if (restyled) look_ahead<ReadBy::Update>(children, index);
        H5Element& child = *children[index];
        // A request during its own update adds the child, which is not added twice then.
        child.flags_.pending = false;
        if (child.needs_update()) child.update(dt);
        child.flags_.counted_out_of_flow = child.is_out_of_flow();
        child.flags_.counted_visible = own_visibility(child) == H5CssVisibility::Visible;
        out_of_flow += child.flags_.counted_out_of_flow;
        visible += child.flags_.counted_visible;
        if (!tag_flags_.tracks_pending) break;
        if (!child.flags_.pending && PendingChildren::has_work(child)) pending.add(child);
        // Children add themselves too, as they ask for work during their updates.
        if (pending.size() > most_kept) [[unlikely]] {
            stop_tracking();
            break;
        }
    }
    // Once nothing is kept, by the list's change in an update or by the list's size, the rest are counted
    // alone: the next update walks every child again and marks each anew. The walk goes on by index.
    for (++index; index < children_.size(); ++index) {
        if (restyled) look_ahead<ReadBy::Update>(children_.if_closed(), index);
        H5Element& child = *children_[index];
        if (child.needs_update()) child.update(dt);
        out_of_flow += child.is_out_of_flow();
        visible += own_visibility(child) == H5CssVisibility::Visible;
    }
    pending.out_of_flow = out_of_flow;
    pending.visible = visible;
    pending.own_visible = get_styles().visibility == H5CssVisibility::Visible;
    set_out_of_flow(own_out_of_flow || out_of_flow != 0);
    tag_flags_.has_visible_child = visible != 0;
}

// The children without work were counted as they are: only an update or a request for one changes whether
// a child is out of flow or visible, and the child is kept until an update has counted it again. Text
// children take the element's own visibility, so a change of it counts them all again.
bool H5ElementTag::update_pending_children(float dt) {
    PendingChildren* pending = pending_walk();
    if (!pending || pending->own_visible != (get_styles().visibility == H5CssVisibility::Visible))
        return false;
    children_walked += pending->size();
    const auto count = [](uint32_t& total, bool was, bool is) {
        if (is != was) is ? ++total : --total;
        return is;
    };
    const bool walked = pending->walk([&](H5Element& child) {
        if (child.needs_update()) child.update(dt);
        Flags& flags = child.flags_;
        flags.counted_out_of_flow =
            count(pending->out_of_flow, flags.counted_out_of_flow, child.is_out_of_flow());
        flags.counted_visible =
            count(pending->visible, flags.counted_visible, own_visibility(child) == H5CssVisibility::Visible);
    });
    if (!walked) return false;
    pending->prune();
    set_out_of_flow(get_styles().position != H5CssPosition::Relative || pending->out_of_flow != 0);
    tag_flags_.has_visible_child = pending->visible != 0;
    return true;
}

void H5ElementTag::stop_tracking() {
    tag_flags_.tracks_pending = false;
    rare_->pending.clear();
}

// A fixed element is a layout root of its own. Its descendants get their boxes with the rest of the tree.
void H5ElementTag::lay_out_fixed(float) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::update", "fixed layout");
    const Size size = H5CssLayout::fixed_size(*this);
    calculate_layout(size.width, size.height);
    place_box();
    // Its children are placed in the document's pass, which must come down to it.
    request_placement();
}

void H5ElementTag::calculate_layout(float width, float height) {
    H5CssLayout* layout = get_layout();
    if (!layout) return;
    layout->calculate(width, height);
    if (const H5Document* document = is_fixed_position() ? get_document() : nullptr) {
        const Size viewport{static_cast<float>(document->get_width()),
                            static_cast<float>(document->get_viewport_height())};
        layout->keep_far_edge_anchor({width, height}, viewport);
    }
}

// A node's apply_layout, called by name where its class is known from its kinds (see kOwnPlacement): the
// table would be read from the node's first line, which the layout pass reads for nothing else.
void H5ElementTag::apply_layout_of(H5Element& node, float dt) {
    const uint32_t own = node.get_kind_mask() & kOwnPlacement;
    if (own == ElementKind::TextField) {
        static_cast<H5ElementTextField&>(node).H5ElementTextField::apply_layout(dt);
    } else if (own) {
        node.apply_layout(dt);
    } else if (H5ElementTag* tag = node.as_tag()) {
        tag->H5ElementTag::apply_layout(dt);
    } else {
        node.H5Element::apply_layout(dt);
    }
}

// Each stage reads only what an earlier one asked for: the child, then its layout node and its list of
// children, then those children, then their layout nodes.
template <H5ElementTag::ReadBy pass>
void H5ElementTag::look_ahead(std::span<const ObjectPtr<H5Element>> children, size_t index) const {
    static constexpr size_t kNode = 12, kList = 8, kChildren = 5, kChildLayouts = 2, kMostChildren = 4;
    // Where the members lie in a tag is measured on this one. The farthest child, and each of the children
    // below the next, are not read to tell whether they are tags, which would wait for them: a node of
    // another kind is smaller, and what lies after it is asked for too, for nothing.
    const auto offset = [this](const void* member) {
        return static_cast<size_t>(static_cast<const char*>(member) -
                                   reinterpret_cast<const char*>(static_cast<const H5Element*>(this)));
    };
    struct Bytes {
        size_t first, last;
    };
    // What the layout pass reads of a tag, and the update of a child that has no work: from its kind to its
    // list of children.
    const Bytes flags{offset(&kind_mask_), offset(&children_ + 1)};
    // The cascade reads the tag's name, its flags, children, declarations, matched rules, classes and
    // attributes; the update of a restyled tag reads nearly all of its members.
    const Bytes node = pass == ReadBy::Placement ? flags
                       : pass == ReadBy::Cascade ? Bytes{offset(&tag_name_), offset(&attributes_ + 1)}
                                                 : Bytes{offset(&document_), sizeof(H5ElementTag)};
    // The update compares each child's style with its node's; the layout pass takes the box of each child
    // and of theirs.
    const auto ask_layout = [](const H5Element& element) {
        if (pass == ReadBy::Cascade || !element.layout_) return;
        element.layout_->ask_caches_for(pass == ReadBy::Placement ? H5CssLayout::Part::Box
                                                                  : H5CssLayout::Part::Style);
    };
    const auto children_of = [](const H5Element& element) {
        const H5ElementTag* tag = element.as_tag();
        const std::span<const ObjectPtr<H5Element>> list =
            tag ? tag->children_.if_closed() : std::span<const ObjectPtr<H5Element>>();
        return list.first(std::min(list.size(), kMostChildren));
    };
    const size_t count = children.size();
    if (index + kNode < count) ask_caches(children[index + kNode].get(), node.first, node.last);
    if (index + kList < count) {
        const H5Element& element = *children[index + kList];
        ask_layout(element);
        if (const H5ElementTag* tag = element.as_tag()) {
            const std::span<const ObjectPtr<H5Element>> list = tag->children_.if_closed();
            ask_caches(list.data(), 0, std::min(list.size(), kMostChildren) * sizeof(list[0]));
        }
    }
    // A class change above passes over most subtrees below the children (see ClassChangeScope), and the
    // cascade is not asked to come down to them.
    if (pass != ReadBy::Cascade && index + kChildren < count) {
        for (const ObjectPtr<H5Element>& below : children_of(*children[index + kChildren])) {
            ask_caches(below.get(), flags.first, flags.last);
        }
    }
    if (pass == ReadBy::Placement && index + kChildLayouts < count) {
        for (const ObjectPtr<H5Element>& below : children_of(*children[index + kChildLayouts])) {
            ask_layout(*below);
        }
    }
}

template void H5ElementTag::look_ahead<H5ElementTag::ReadBy::Cascade>(std::span<const ObjectPtr<H5Element>>,
                                                                      size_t) const;

void H5ElementTag::apply_layout(float dt) {
    H5CssLayout* layout = get_layout();
    const bool laid_out = !layout || layout->take_new_layout();
    if (!is_fixed_position()) place_box();
    if (scroll_) {
        update_scroll_range();
        scroll_->update_after_layout();
    }
    // The offsets of a scroll container move every child, and a layout of this element may have moved any.
    // A child with nothing to take is not called, which would read the line of its class's table.
    const auto place = [&](H5Element& child) {
        const bool placed = (child.take_placement(laid_out) || scroll_) && child.takes_layout();
        if (placed) apply_layout_of(child, dt);
        return placed;
    };
    PendingChildren* pending = laid_out || scroll_ ? nullptr : pending_walk();
    if (pending) children_walked += pending->size();
    if (!tag_flags_.places_children) {
        // Children that are neither tags nor have a layout node, such as the text below a text field, take
        // nothing, and the list is left unread when they are all there is: no child, in a leaf. Their
        // placement marks stay, which ask nothing more of a node without a layout node, placed wherever it
        // is reached. Such a node always has work, which the walk below would have found.
        if (laid_out || scroll_ || tag_flags_.child_work) tag_flags_.child_work = tag_flags_.has_children;
    } else if (children_.size() < kFewestTracked) {
        // Where no child has work and no layout ran here, nothing below is placed. A child that is given
        // work during the walk tells the element again.
        if (laid_out || scroll_ || tag_flags_.child_work) {
            tag_flags_.child_work = false;
            for (const ObjectPtr<H5Element>& child : children_) {
                place(*child);
                if (PendingChildren::has_work(*child)) tag_flags_.child_work = true;
            }
        }
    } else if (!pending || !pending->walk(place)) {
        const std::span<const ObjectPtr<H5Element>> children = children_;
        // The walk looks ahead after a layout here, which places the children that it computed, and reads
        // them beyond their flags. Those tend to be all or none: every one when the layout resized them all,
        // none when it found their boxes as they were. So it looks ahead while the last child that takes a
        // layout was placed; one that takes none, as text, tells nothing. Without a layout, as in a scroll,
        // it does not look ahead.
        bool placing = laid_out;
        for (size_t index = 0; index < children.size(); ++index) {
            if (placing) look_ahead<ReadBy::Placement>(children, index);
            H5Element& child = *children[index];
            const bool takes_layout = child.takes_layout();
            const bool placed = place(child);
            if (takes_layout) placing = laid_out && placed;
        }
    }
    if (!scroll_) return;
    const ContentBounds before = std::exchange(ensure_rare().content_bounds, bounds_of(children_));
    update_scroll_range();
    if (rare_->content_bounds != before) scroll_->on_content_bounds_changed();
}

}  // namespace orvane
