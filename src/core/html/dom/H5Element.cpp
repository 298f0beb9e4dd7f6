// A node's construction, links, attribute helpers and update requests.
#include "core/html/dom/H5Element.h"

#include <array>
#include <mutex>
#include <unordered_set>

#include "common/public/NeverDestroyed.h"
#include "common/public/Profiler.h"
#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane {
namespace {

// The tag names that nodes share, for the life of the process. A page can make ever new names, so past
// the bound a node keeps a copy of its own.
constexpr size_t kMaxSharedTagNames = 4096;

// The lock guards the set. Nodes and the per-thread caches keep pointers to its strings, which
// hold as the set grows, since an unordered_set does not move its elements when it rehashes.
struct TagNames {
    std::mutex lock;
    std::unordered_set<std::string, StringHash, std::equal_to<>> names;
};

}  // namespace

const std::string* H5Element::find_shared_tag_name(std::string_view name) {
    // A page's elements take turns among a few names, which the thread finds here without the lock. The
    // table never lets go of a name.
    constexpr size_t kRecent = 4;
    thread_local std::array<const std::string*, kRecent> recent{};
    thread_local size_t next_recent = 0;
    for (const std::string* shared : recent) {
        if (shared && *shared == name) return shared;
    }

    static NeverDestroyed<TagNames> table;
    const std::lock_guard guard(table->lock);
    auto found = table->names.find(name);
    if (found == table->names.end()) {
        // A full table still finds the names it holds; only a new one gets null, and `recent` does
        // not remember that answer.
        if (table->names.size() >= kMaxSharedTagNames) return nullptr;
        found = table->names.emplace(name).first;
    }
    // The oldest entry gives way: the counter runs 0, 1, 2, 3, 4, and 4 % 4 puts the fifth name
    // over the first.
    recent[next_recent++ % kRecent] = &*found;
    return &*found;
}

H5Element::H5Element(H5Document* document, WithLayout with_layout) : document_(document) {
    // Kept apart from the table, which may be full by the time it is first asked for.
    static const std::string* const unnamed = new std::string(kUnnamed);
    tag_name_ = unnamed;
    if (with_layout == WithLayout::Yes) layout_ = std::make_unique<H5CssLayout>(*this);
    // A node made with No has neither a layout node nor this flag, so ensure_layout keeps
    // answering null for it.
    flags_.layout_on_demand = with_layout == WithLayout::OnDemand;
}

H5Element::~H5Element() {
    if (flags_.owns_tag_name) delete tag_name_;
}

void H5Element::set_tag_name(std::string_view name) {
    if (name == *tag_name_) return;
    if (flags_.owns_tag_name) delete tag_name_;
    const std::string* shared = find_shared_tag_name(name);
    flags_.owns_tag_name = shared == nullptr;
    tag_name_ = shared ? shared : new std::string(name);
}

// Only the address is kept, so `name` must outlive the node, as the strings of the shared table
// do.
void H5Element::set_shared_tag_name(const std::string& name) {
    if (flags_.owns_tag_name) delete tag_name_;
    flags_.owns_tag_name = false;
    tag_name_ = &name;
}

// The mask starts with the Element bit and each constructor adds its own, so a text node holds
// both. The narrower kinds are tested first, and Element is what remains.
NodeType H5Element::get_node_type() const {
    if (is_kind(ElementKind::Text)) return NodeType::Text;
    if (is_kind(ElementKind::Comment)) return NodeType::Comment;
    return is_kind(ElementKind::Fragment) ? NodeType::Fragment : NodeType::Element;
}

H5DocumentContainer* H5Element::get_container() const {
    const H5Document* document = get_document();
    return document ? &document->container() : nullptr;
}

H5Window* H5Element::get_window() const {
    const H5Document* document = get_document();
    return document ? document->get_window() : nullptr;
}

size_t H5Element::get_index_in_parent() const {
    return parent_ ? parent_->get_children().index_of(*this) : 0;
}

H5Element* H5Element::get_previous_sibling() const {
    const size_t index = get_index_in_parent();
    // Index 0 means a first child or a node without a parent, so the test for more than 0 also
    // keeps a null parent_ from being used.
    return index > 0 ? parent_->get_child_at(index - 1) : nullptr;
}

H5Element* H5Element::get_next_sibling() const {
    return parent_ ? parent_->get_child_at(get_index_in_parent() + 1) : nullptr;
}

bool H5Element::is_descendant_of(const H5Element* ancestor) const {
    for (const H5Element* node = parent_; node; node = node->parent_) {
        if (node == ancestor) return true;
    }
    return false;
}

bool H5Element::is_in_document() const {
    const H5Document* document = get_document();
    return document && is_descendant_of(document->get_root());
}

// The climb starts at the node itself, unlike is_descendant_of, so an html element counts as in
// use even without a parent.
bool H5Element::is_in_use() const {
    for (const H5Element* node = this; node; node = node->parent_) {
        if (node->is_kind(ElementKind::Html)) return true;
    }
    return false;
}

// The fallback is for an absent attribute only: one that is present but empty, or says "1", gives
// false.
bool H5Element::get_attribute_bool(Atom name, bool fallback) const {
    const AttributeValue text = find_attribute(name);
    return text ? *text == "true" : fallback;
}

int H5Element::get_attribute_int(Atom name, int fallback) const {
    const AttributeValue text = find_attribute(name);
    return text ? parse_int(*text) : fallback;
}

void H5Element::set_id(std::string_view id) {
    set_attribute(atoms::kId, id);
}

std::string_view H5Element::get_class_attribute() const {
    return get_attribute(atoms::kClass);
}

void H5Element::set_class_attribute(std::string_view classes) {
    set_attribute(atoms::kClass, classes);
}

void H5Element::set_style(std::string_view declarations) {
    OV_PROFILE_ZONE("orvane::H5Element::set_style");
    set_attribute(atoms::kStyle, declarations);
}

namespace {

// Null for no id saves the string; get_id then answers kNoId.
std::unique_ptr<std::string> make_id(std::string_view id) {
    return id.empty() ? nullptr : std::make_unique<std::string>(id);
}

}  // namespace

void H5Element::apply_id(std::string_view id) {
    if (id == get_id()) return;
    // `old` keeps the former string alive to the end, since the document calls read it through
    // `old_id`. Going from "a" to "b" calls update_id with both; from "a" to no id calls erase_id
    // with "a".
    const std::unique_ptr<std::string> old = std::exchange(id_, make_id(id));
    H5Document* document = get_document();
    if (!document) return;
    const std::string_view old_id = old ? *old : kNoId;
    if (!id_) {
        document->erase_id(old_id, *this);
    } else {
        document->update_id(old_id, *id_, *this);
    }
}

void H5Element::parse_attributes() {
    const std::string_view id = get_attribute(atoms::kId);
    if (id != get_id()) id_ = make_id(id);
    // The document is told even when id_ already held this id, a case in which apply_id returns
    // before it tells it anything.
    if (H5Document* document = get_document(); document && id_) document->insert_id(*id_, *this);
}

void H5Element::mark_need_update(bool propagate) {
    bool news = false;
    for (H5Element* node = this; node; node = propagate ? node->parent_ : nullptr) {
        node->flags_.need_update = true;
        node->dirty_ |= Dirty::Placement | Dirty::Paint | Dirty::Animation;
        // Asked after the flags above are set. Once one node has news the rest are not asked, as
        // the second climb visits every node of the path anyway.
        news = news || node->is_news_to_parent();
    }
    if (news) note_pending_up(propagate);
}

void H5Element::note_pending_up(bool climb) {
    for (H5Element* node = this; node; node = climb ? node->parent_ : nullptr) node->note_pending();
}

// The climb does not stop at a stale ancestor: a paint clears the ancestor but not a child that it culled.
void H5Element::note_paint_change() {
    for (H5Element* node = this; node; node = node->parent_) node->dirty_ |= Dirty::Paint;
}

void H5Element::set_dirty(DirtyMask mask) {
    dirty_ |= mask;
    // The cascade visits an element whose styles wait for the update, even below a class change that does
    // not concern it.
    if (mask & Dirty::Styles) note_change_for_cascade();
    mark_need_update(true);
}

void H5Element::set_dirty_recursive(DirtyMask mask, bool propagate) {
    dirty_ |= mask;
    // The ancestors are told once, by the outermost call. The children below are called without
    // `propagate`, since a climb from each would walk the same ancestors again.
    if ((mask & Dirty::Styles) && propagate) note_change_for_cascade();
    mark_need_update(propagate);
    if (H5ElementTag* tag = as_tag()) {
        // note_change_for_cascade starts at the parent, so the tag's own summary of what lies
        // below it has to be dropped here.
        if (mask & Dirty::Styles) tag->children_.unsettle();
        for (const auto& child : tag->get_children()) child->set_dirty_recursive(mask, false);
    }
}

void H5Element::note_change_for_cascade() {
    if (parent_) parent_->note_descendants_changed();
}

bool H5Element::parse_layout_styles(bool) {
    // The bit has to go even though there is nothing to parse, or the node would stay dirty for
    // it.
    clear_dirty(Dirty::LayoutStyles);
    return false;
}

std::string_view H5Element::get_style_property(Atom name, bool inherit, std::string_view fallback) const {
    const H5PropertyValue* declaration = find_style_property(name, inherit);
    return declaration ? std::string_view(declaration->value()) : fallback;
}

H5CssLayout* H5Element::ensure_layout() {
    if (!layout_ && flags_.layout_on_demand) {
        layout_ = std::make_unique<H5CssLayout>(*this);
        // enable_measure may have been called before there was a layout node, when it could only
        // set the flag; the request is passed on here.
        if (flags_.measured) layout_->enable_measure();
        // The parent's layout pass has something to take from the node now.
        if (parent_) parent_->note_child_layout_made();
    }
    return layout_.get();
}

void H5Element::enable_measure() {
    flags_.measured = true;
    if (layout_) layout_->enable_measure();
}

MutationRegistrations& H5Element::ensure_mutation_registrations() {
    if (!registrations_) registrations_ = std::make_unique<MutationRegistrations>();
    return *registrations_;
}

}  // namespace orvane
