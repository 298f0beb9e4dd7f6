// The child list. Every change keeps the children, their parent links and the layout tree in step.
#include <algorithm>
#include <optional>
#include <ranges>

#include "common/public/Profiler.h"
#include "common/public/log.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementPseudo.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/mutation/MutationReporting.h"

namespace orvane {
namespace {

H5ElementTag* tag_if_named(H5Element* node, std::string_view name) {
    return node && node->get_tag_name() == name ? node->as_tag() : nullptr;
}

// The first child that is no text, from the front or from the back.
template <typename Iterator>
const H5Element* first_beside_text(Iterator begin, Iterator end) {
    const Iterator found =
        std::find_if(begin, end, [](const auto& child) { return !child->is_kind(ElementKind::Text); });
    return found == end ? nullptr : found->get();
}

}  // namespace

bool H5ElementTag::has_only_text_children() const {
    return std::ranges::all_of(children_,
                               [](const auto& child) { return child->is_kind(ElementKind::Text); });
}

bool H5ElementTag::is_first_child(const H5Element& child) const {
    return first_beside_text(children_.begin(), children_.end()) == &child;
}

bool H5ElementTag::is_last_child(const H5Element& child) const {
    return first_beside_text(children_.rbegin(), children_.rend()) == &child;
}

H5ElementTag* H5ElementTag::get_first_element_child() const {
    for (const auto& child : children_) {
        if (H5ElementTag* tag = child->as_tag()) return tag;
    }
    return nullptr;
}

ObjectPtr<H5Element> H5ElementTag::appendChild(H5Element* child) {
    if (!child || child == this) return nullptr;
    const ObjectPtr<H5ElementTag> self(this);
    ObjectPtr<H5Element> added(child);

    if (child->is_kind(ElementKind::Fragment)) return insert_fragment(*child->as_tag(), nullptr);
    if (!take_from_parent(*child, nullptr)) return nullptr;

    const ObjectPtr<H5Element> previous(get_last_child());
    link_child(*child, children_.size());
    if (child->is_in_document()) join_document(*child);
    if (child->is_observed()) ChildListMutationScope(*this).child_added(*child, previous.get(), nullptr);
    return added;
}

ObjectPtr<H5Element> H5ElementTag::insertBefore(H5Element* child, H5Element* reference) {
    if (!child || child == reference) return nullptr;
    const ObjectPtr<H5ElementTag> self(this);
    const ObjectPtr<H5Element> next(reference);
    ObjectPtr<H5Element> added(child);
    if (child->is_kind(ElementKind::Fragment)) return insert_fragment(*child->as_tag(), reference);
    if (!reference || !move_child_up(*child, *reference)) {
        if (!take_from_parent(*child, reference)) return nullptr;
        link_child(*child, reference ? reference->get_index_in_parent() : children_.size());
    }
    const ObjectPtr<H5Element> previous(child->get_previous_sibling());
    // Unlike appendChild, this styles, initialises and reports the child wherever the element hangs.
    join_document(*child);
    ChildListMutationScope(*this).child_added(*child, previous.get(), reference);
    return added;
}

// A fragment hands over its children, in order, and is left empty. Each arrives as if it were inserted alone;
// should a blur handler take the reference away meanwhile, the rest go to the end rather than nowhere.
ObjectPtr<H5Element> H5ElementTag::insert_fragment(H5ElementTag& fragment, H5Element* reference) {
    if (&fragment == this || is_descendant_of(&fragment)) return nullptr;
    if (reference && reference->parent_ != this) return nullptr;
    const ObjectPtr<H5Element> next(reference);
    for (const auto& node : fragment.remove_children()) {
        if (next && next->parent_ == this) {
            insertBefore(node.get(), next.get());
        } else {
            appendChild(node.get());
        }
    }
    return nullptr;
}

ObjectPtr<H5Element> H5ElementTag::insertChildAt(size_t index, H5Element* child) {
    if (index > children_.size()) return nullptr;
    return index == children_.size() ? appendChild(child) : insertBefore(child, children_[index].get());
}

ObjectPtr<H5Element> H5ElementTag::removeChild(H5Element* child) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::removeChild", "removeChild");
    if (!child || child->parent_ != this) return nullptr;
    const ObjectPtr<H5ElementTag> self(this);
    ObjectPtr<H5Element> removed(child);

    child->detach_from_document();
    if (child->parent_ != this) return removed;  // a blur handler has taken it away already

    add_transient_observers(*child);
    unlink_child(*child);
    ChildListMutationScope(*this).child_removed(*child);
    return removed;
}

void H5ElementTag::clearRecursive() {
    const ObjectPtr<H5ElementTag> self(this);
    // The children leave the document as a removeChild would make them, before their blur handlers could
    // find the tree half taken apart.
    for_each_child([](H5Element& child) { child.detach_from_document(); });
    // A dying body runs its unload handler, so nothing is released until the tree is consistent again.
    ElementList released;
    take_apart(released);
}

void H5ElementTag::take_apart(ElementList& released) {
    for (const auto& child : children_) {
        ChildListMutationScope(*this).child_removed(*child);
        if (H5ElementTag* tag = child->as_tag()) tag->take_apart(released);
    }
    const ElementList children = unlink_children();
    released.insert(released.end(), children.begin(), children.end());
}

// Like a removeChild for every child, but in linear time.
ElementList H5ElementTag::remove_children() {
    for_each_child([](H5Element& child) { child.detach_from_document(); });
    for (const auto& child : children_) {
        add_transient_observers(*child);
        ChildListMutationScope(*this).child_removed(*child);
    }
    return unlink_children();
}

// False when the child is this element or one of its ancestors, or when the tree would get too deep.
bool H5ElementTag::can_adopt(H5Element& child) {
    uint32_t depth = 1;  // of the child, counting the root as 1
    for (const H5Element* node = this; node; node = node->parent_, ++depth) {
        if (node == &child) return false;
    }
    H5ElementTag* tag = child.as_tag();
    if (!tag || depth + tag->height_bound_ <= kMaxTreeDepth) return true;
    if (depth + tag->measure_height() <= kMaxTreeDepth) return true;
    log::error("elements cannot be nested deeper than %u levels", kMaxTreeDepth);
    return false;
}

// Removals leave the bound too high; this makes it exact again.
uint32_t H5ElementTag::measure_height() {
    uint32_t height = 0;
    for (const auto& child : children_) {
        if (H5ElementTag* tag = child->as_tag()) height = std::max(height, tag->measure_height() + 1);
    }
    return height_bound_ = static_cast<uint16_t>(height);
}

// Frees the child for insertion before `reference`. Leaving the old parent can run blur handlers, which may
// rearrange anything, so the conditions are tested again afterwards.
bool H5ElementTag::take_from_parent(H5Element& child, const H5Element* reference) {
    const auto can_insert = [&] { return (!reference || reference->parent_ == this) && can_adopt(child); };
    if (!can_insert()) return false;
    if (!child.parent_) return true;
    child.parent_->removeChild(&child);
    return !child.parent_ && can_insert();
}

// Has the effect of a removal and a link, but costs only as much as the distance: reordering a long list is
// mostly many short moves. False, with nothing moved, unless both are children and `reference` comes first.
bool H5ElementTag::move_child_up(H5Element& child, H5Element& reference) {
    const auto applies = [&] {
        return child.parent_ == this && reference.parent_ == this &&
               reference.get_index_in_parent() < child.get_index_in_parent();
    };
    if (!applies()) return false;
    child.detach_from_document();
    if (!applies()) return false;

    add_transient_observers(child);
    const size_t from = child.get_index_in_parent();
    const size_t to = reference.get_index_in_parent();
    if (rare_) {
        rare_->later_siblings.removed(from);
        rare_->later_siblings.inserted(to);
    }
    forget_pending();
    note_descendants_changed();
    children_.move_up(from, to);
    child.invalidate_geometry();
    forget_paint_order();

    H5CssLayout* layout = get_layout();
    if (layout && layout->move_child_up(child.get_layout(), reference.get_layout(), from)) {
        mark_layout_changed();
    } else {
        layout_remove_child(child);
        layout_insert_child(child);
    }
    // The siblings after its new place and after its old one.
    if (const uint32_t reach = child.is_pseudo_element() ? 0 : sibling_reach()) {
        restyle_children_from(to + 1, reach);
        restyle_children_from(from + 1, reach);
    }
    ChildListMutationScope(*this).child_removed(child);
    return true;
}

void H5ElementTag::link_child(H5Element& child, size_t index) {
    forget_pending();
    if (rare_) rare_->later_siblings.inserted(index);
    note_descendants_changed();
    children_.insert(index, &child);
    note_children_changed();
    child.parent_ = this;
    // This forgets the hit bounds of the new ancestors. A child that leaves can only shrink what may be hit,
    // so unlinking forgets nothing.
    child.invalidate_geometry();
    forget_paint_order();

    for (H5ElementTag* below = child.as_tag(); below && below->parent_; below = below->parent_) {
        uint16_t& bound = below->parent_->height_bound_;
        if (bound > below->height_bound_) break;
        bound = static_cast<uint16_t>(below->height_bound_ + 1);
    }
    layout_insert_child(child);
    // The child itself is matched as it joins the document.
    if (index + 1 < children_.size() && !child.is_pseudo_element()) {
        if (const uint32_t reach = sibling_reach()) restyle_children_from(index + 1, reach);
    }
}

void H5ElementTag::note_child_leaving(const H5Element& child) {
    const bool tracked = rare_ && !rare_->later_siblings.empty();
    const uint32_t reach = child.is_pseudo_element() ? 0 : sibling_reach();
    if (!tracked && reach == 0) return;
    // Finding the child's place would close the list's empty slots, at every removal of a loop that takes
    // children from the middle: then all the children are matched again, once.
    const std::optional<size_t> index = children_.index_if_closed(child);
    if (!index) {
        restyle_children_from(0, H5StyleSheet::kEverySibling);
        return;
    }
    if (tracked) rare_->later_siblings.removed(*index);
    // The child at its place after the removal is the one that followed it.
    if (reach != 0 && *index + 1 < children_.size()) restyle_children_from(*index, reach);
}

// The caller holds a reference to the child.
void H5ElementTag::unlink_child(H5Element& child) {
    note_child_leaving(child);
    forget_pending();
    children_.erase(child);
    note_children_changed();
    child.parent_ = nullptr;
    child.invalidate_geometry();
    forget_paint_order();
    layout_remove_child(child);
}

ElementList H5ElementTag::unlink_children() {
    forget_pending();
    if (rare_) rare_->later_siblings.clear();
    ElementList children = children_.take();
    note_children_changed();
    for (const auto& child : children) {
        child->parent_ = nullptr;
        child->invalidate_geometry();
    }
    forget_paint_order();
    note_paint_change();
    height_bound_ = 0;
    layout_remove_all_children();
    return children;
}

void H5ElementTag::join_document(H5Element& child) {
    child.on_content_changed();
    if (H5Document* document = get_document()) document->register_subtree(child);
    child.init();
}

void H5ElementTag::layout_insert_child(H5Element& child) {
    H5CssLayout* layout = get_layout();
    if (!layout) {
        // Nothing asks for an update here, but the animation step must still find what waits below the child.
        if (child.is_dirty(Dirty::Animation)) {
            for (H5ElementTag* node = this; node && !node->is_dirty(Dirty::Animation); node = node->parent_) {
                node->dirty_ |= Dirty::Animation;
                node->note_pending();
            }
        }
        return;
    }

    // Comments, scripts and fixed elements have no node here, so the next sibling that has one gives the
    // place. A child that was appended has none, and reads no index, which would close the empty slots.
    uint32_t place = H5CssLayout::kNotAChild;
    const size_t after = children_.back() == &child ? children_.size() : child.get_index_in_parent() + 1;
    for (size_t i = after; i < children_.size() && place == H5CssLayout::kNotAChild; ++i) {
        const H5CssLayout* sibling = children_[i]->get_layout();
        if (sibling && sibling->has_parent()) place = layout->index_of_child(sibling);
    }
    layout->insert_child(place, child.ensure_layout());
    set_dirty(Dirty::LayoutStyles);
}

void H5ElementTag::layout_remove_child(H5Element& child) {
    if (H5CssLayout* layout = get_layout()) layout->remove_child(child.get_layout());
    mark_layout_changed();
}

void H5ElementTag::mark_layout_changed() {
    // Their styles wait for the update.
    note_change_for_cascade();
    for (H5ElementTag* element = this; element; element = element->parent_) {
        element->dirty_ |= Dirty::LayoutStyles;
        element->mark_need_update(false);
    }
}

void H5ElementTag::layout_remove_all_children() {
    if (H5CssLayout* layout = get_layout()) {
        layout->remove_all_children();
        set_dirty(Dirty::LayoutStyles);
    }
}

ObjectPtr<H5ElementTag> H5ElementTag::get_before_element() {
    if (H5ElementTag* existing = tag_if_named(get_first_child(), H5ElementPseudo::kBefore)) return existing;
    auto before = make_object<H5ElementPseudo>(get_document(), H5ElementPseudo::kBefore);
    insertChildAt(0, before.get());
    return before;
}

ObjectPtr<H5ElementTag> H5ElementTag::get_after_element() {
    if (H5ElementTag* existing = tag_if_named(get_last_child(), H5ElementPseudo::kAfter)) return existing;
    auto after = make_object<H5ElementPseudo>(get_document(), H5ElementPseudo::kAfter);
    appendChild(after.get());
    return after;
}

void H5ElementTag::remove_pseudo_elements() {
    // Not only at the two ends: children added since the last cascade may have pushed them inwards.
    std::span<const ObjectPtr<H5Element>> children = children_;
    for (size_t index = children.size(); index-- > 0;) {
        if (!children[index]->is_pseudo_element()) continue;
        const ObjectPtr<H5Element> pseudo = children[index];
        unlink_child(*pseudo);
        children = children_;
    }
}

}  // namespace orvane
