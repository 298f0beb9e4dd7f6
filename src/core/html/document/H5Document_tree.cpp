// Finding elements: by role, id, class, tag, selector and position.
#include "common/public/activity.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/selector_query.h"

namespace orvane {
namespace {

// Descendants before their ancestors, siblings in document order.
template <class Visit>
void walk_post_order(H5Element& node, const Visit& visit) {
    if (const H5ElementTag* tag = node.as_tag()) {
        // Goes through the live list of children, so a visitor must not add or remove nodes.
        for (const ObjectPtr<H5Element>& child : tag->get_children()) walk_post_order(*child, visit);
    }
    visit(node);
}

template <class Test>
ElementList collect_post_order(H5Element& root, bool include_root, const Test& matches) {
    ElementList found;
    walk_post_order(root, [&](H5Element& node) {
        if ((include_root || &node != &root) && matches(node)) found.emplace_back(&node);
    });
    return found;
}

}  // namespace

H5ElementTag* H5Document::get_body() const {
    // A body that is already known wins; otherwise the root's direct children are searched, and
    // the result is not stored.
    if (H5ElementTag* body = body_.get()) return body;
    if (!root_) return nullptr;
    for (const ObjectPtr<H5Element>& child : root_->get_children()) {
        if (child->is_kind(ElementKind::Body)) return child->as_tag();
    }
    return nullptr;
}

H5Element* H5Document::get_head() const {
    // Only a root with exactly two children has a head, namely the first; with one or three
    // children the result is null.
    return root_ && root_->get_child_count() == 2 ? root_->get_first_child() : nullptr;
}

void H5Document::register_subtree(H5Element& element) {
    insert_subtree_ids(element);
    element.apply_stylesheet(*style_sheet_);
    if (H5ElementTag* parent = element.get_parent_element()) parent->set_dirty(Dirty::SiblingRules);
    // The mark goes all the way up because update_body asks only the root whether anything needs
    // an update.
    for (H5Element* node = &element; node; node = node->get_parent_element()) node->set_dirty(Dirty::Styles);
}

bool H5Document::holds(const H5Element& element) const {
    return root_ && (&element == root_.get() || element.is_descendant_of(root_.get()));
}

// In document order, so that of two equal ids the later one wins, as it does in a loaded page.
void H5Document::insert_subtree_ids(H5Element& element) {
    if (!holds(element)) return;
    // The lambda is handed to itself in order to recurse. It calls enter_id directly, since the
    // check on the top element covers everything below it.
    const auto insert = [this](const auto& self, H5Element& node) -> void {
        if (!node.get_id().empty()) enter_id(node.get_id(), node);
        if (const H5ElementTag* tag = node.as_tag()) {
            for (const ObjectPtr<H5Element>& child : tag->get_children()) self(self, *child);
        }
    };
    insert(insert, element);
}

void H5Document::insert_id(std::string_view id, H5Element& element) {
    // An element outside the tree gets no entry; register_subtree enters its id when it is added.
    if (holds(element)) enter_id(id, element);
}

void H5Document::enter_id(std::string_view id, H5Element& element) {
    // Looked up first, so that a string is built only for an id not yet known.
    auto named = id_map_.find(id);
    if (named == id_map_.end()) named = id_map_.emplace(std::string(id), IdEntries{}).first;
    IdEntries& entries = named->second;
    // After the entries already there.
    const uint64_t place = ++id_entries_made_;
    const auto [known, added] = entries.places.try_emplace(&element, place);
    // An element entered again moves to the end: from place 3 to place 7, say. Both maps must
    // change together, as each place in one has to match a key in the other.
    if (!added) {
        entries.in_order.erase(known->second);
        known->second = place;
    }
    // Keeps the address beside the weak pointer, so that the matching key in places can still be
    // found after the element has died.
    entries.in_order.emplace(place, IdEntries::Entry{&element, &element});
}

void H5Document::update_id(std::string_view old_id, std::string_view new_id, H5Element& element) {
    // Erasing has to come first: if both ids are equal, the other order would remove the new
    // entry.
    erase_id(old_id, element);
    insert_id(new_id, element);
}

// Entries of elements that died are dropped once they come last.
void H5Document::erase_id(std::string_view id, const H5Element& element) {
    const auto named = id_map_.find(id);
    if (named == id_map_.end()) return;
    IdEntries& entries = named->second;
    if (const auto known = entries.places.find(&element); known != entries.places.end()) {
        entries.in_order.erase(known->second);
        entries.places.erase(known);
    }
    while (!entries.in_order.empty() && !entries.in_order.rbegin()->second.weak) {
        const auto last = std::prev(entries.in_order.end());
        // A new element may live at the address of a dead one and have its own place there, so the
        // key goes only if it still names this place.
        if (const auto place = entries.places.find(last->second.element);
            place != entries.places.end() && place->second == last->first) {
            entries.places.erase(place);
        }
        entries.in_order.erase(last);
    }
    // Ids without entries are removed, so the map does not grow with each id ever used.
    if (entries.in_order.empty()) id_map_.erase(named);
}

H5Element* H5Document::get_element_by_id(std::string_view id) const {
    const auto named = id_map_.find(id);
    if (named == id_map_.end()) return nullptr;
    const auto& in_order = named->second.in_order;
    // Starts at the latest entry and passes over dead ones, which may remain in the middle because
    // erase_id trims only the end.
    for (auto entry = in_order.rbegin(); entry != in_order.rend(); ++entry) {
        if (H5Element* element = entry->second.weak.get()) return element;
    }
    return nullptr;
}

ElementList H5Document::get_elements_by_class_name(H5Element& root, std::string_view name,
                                                   bool include_root) {
    return collect_post_order(root, include_root,
                              [name](H5Element& node) { return node.find_attribute(atoms::kClass) == name; });
}

ElementList H5Document::get_elements_by_tag_name(H5Element& root, std::string_view name, bool include_root) {
    return collect_post_order(root, include_root,
                              [name](H5Element& node) { return node.get_tag_name() == name; });
}

ObjectPtr<H5Element> H5Document::querySelector(std::string_view selectors) {
    if (!root_) return nullptr;
    for (const ObjectPtr<H5CssSelector>& selector : parse_selector_query(selectors)) {
        if (root_->select(*selector, true)) return root_;
        if (H5ElementTag* found = root_->querySelectorBySelector(*selector)) return found;
    }
    return nullptr;
}

ElementList H5Document::querySelectorAll(std::string_view selectors) {
    ElementList found;
    if (!root_) return found;
    bool root_listed = false;
    for (const ObjectPtr<H5CssSelector>& selector : parse_selector_query(selectors)) {
        // The exchange runs only on a match and returns the old flag, so a root that matches
        // several selectors is listed once.
        if (root_->select(*selector, true) && !std::exchange(root_listed, true)) found.push_back(root_);
        root_->collect_matching(*selector, found);
    }
    return found;
}

H5ElementTag* H5Document::element_from_point(int x, int y) {
    // What a hit test reads changes only with activity, and with the fixed elements that a paint finds; the
    // hit test itself runs no script.
    const Moment now{activity::count(), paints_};
    // An empty element has two meanings. With found false it is a stored miss and can be reused;
    // with found true the element has died since, and the test runs again.
    if (last_hit_ && last_hit_->pointer == IntPoint{x, y} && last_hit_->moment == now &&
        (last_hit_->element || !last_hit_->found)) {
        return last_hit_->element.get();
    }
    H5ElementTag* hit = find_element_at(x, y);
    last_hit_ = LastHit{{x, y}, now, hit, hit != nullptr};
    return hit;
}

H5ElementTag* H5Document::find_element_at(int x, int y) {
    // From the back, because what was painted last lies on top. Counting down this way also ends
    // properly at index 0 with an unsigned type.
    for (size_t index = second_pass_.size(); index-- > 0;) {
        H5ElementTag* fixed = second_pass_[index].get();
        // The list dates from the last paint, and its elements may have left the document since
        // then.
        if (!fixed || !fixed->is_in_document()) continue;
        if (H5ElementTag* hit = fixed->hit_test(x, y)) return hit;
    }
    // The tree comes second because the fixed elements are painted over it.
    return root_ ? root_->hit_test(x, y) : nullptr;
}

}  // namespace orvane
