// The cascade: from the rules of the style sheet to an element's declared style.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <utility>

#include "common/public/Profiler.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/ancestor_filter.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/style/cascade_ancestors.h"
#include "core/html/style/class_change_scope.h"
#include "core/html/style/selector_query.h"

namespace orvane {
namespace {

// Merges the rule into the element, or into the pseudo element that it names, if its conditions hold now.
// `flags` is the result of matching it without pseudo-classes. True when it went into the element itself.
bool apply_rule(H5ElementTag& element, const H5CssSelector& selector, MatchFlags flags) {
    if (flags == 0 || !selector.media_applies()) return false;
    if ((flags & match_pseudo_class) && !element.select(selector, true)) return false;

    if (flags & (match_before | match_after)) {
        const auto pseudo =
            (flags & match_after) ? element.get_after_element() : element.get_before_element();
        if (pseudo) pseudo->apply_matched_style(*selector.style);
        return false;
    }
    if (flags & match_other_pseudo_element) return false;
    element.apply_matched_style(*selector.style);
    return true;
}

struct DeclarationChange {
    bool any = false;
    bool inherited = false;  // a property that descendants may take over changed
};

// Room for an element's declarations as they were before its cascade; one that has more is taken to have
// changed. Only one element's are kept at a time.
constexpr size_t kKeptDeclarations = 64;

// Out of line, or the compiler asks the thread's storage for the address again at every use.
[[gnu::noinline]] std::span<const H5PropertyValue*, kKeptDeclarations> kept_room() {
    thread_local std::array<const H5PropertyValue*, kKeptDeclarations> room;
    return room;
}

// The declarations, as long as each of them outlives the cascade: held by a rule or the inline style, and
// not only by the declared style, which lets go of them. A pointer alone could not tell a declaration from a
// new one made at its address.
std::optional<std::span<const H5PropertyValue*>> keep_declarations(
    const H5Style::Declarations& declarations) {
    if (declarations.size() > kKeptDeclarations) return std::nullopt;
    const std::span<const H5PropertyValue*> kept = kept_room().first(declarations.size());
    for (size_t index = 0; index < declarations.size(); ++index) {
        if (declarations[index]->ref_count() < 2) return std::nullopt;
        kept[index] = declarations[index].get();
    }
    return kept;
}

// Both stores are in ascending order of property. A declaration counts as changed unless it is the same one.
DeclarationChange compare_declarations(std::span<const H5PropertyValue* const> before,
                                       const H5Style::Declarations& after) {
    DeclarationChange change;
    // Most elements of a restyle keep every declaration.
    if (std::ranges::equal(before, after,
                           [](const H5PropertyValue* old_declaration, const auto& new_declaration) {
                               return old_declaration == new_declaration.get();
                           }))
        return change;
    for (size_t old_index = 0, new_index = 0; old_index < before.size() || new_index < after.size();) {
        const bool old_first =
            new_index == after.size() ||
            (old_index < before.size() && before[old_index]->property() < after[new_index]->property());
        const bool new_first = !old_first && (old_index == before.size() ||
                                              after[new_index]->property() < before[old_index]->property());
        Atom name;
        if (old_first) {
            name = before[old_index++]->property();
        } else if (new_first) {
            name = after[new_index++]->property();
        } else if (before[old_index++] == after[new_index++].get()) {
            continue;
        } else {
            name = after[new_index - 1]->property();
        }
        change.any = true;
        if (is_inherited_property(name)) {
            change.inherited = true;
            break;
        }
    }
    return change;
}

uint64_t mix_key(uint64_t hash, uint64_t value) {
    return (hash ^ value) * 0x100000001b3;
}

// Eight bytes at a time, then the rest and the length.
uint64_t mix_text(uint64_t hash, std::string_view text) {
    size_t index = 0;
    for (; index + sizeof(uint64_t) <= text.size(); index += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, text.data() + index, sizeof(word));
        hash = mix_key(hash, word);
    }
    uint64_t rest = 0;
    for (; index < text.size(); ++index) rest = rest << 8 | static_cast<unsigned char>(text[index]);
    return mix_key(mix_key(hash, rest), text.size());
}

bool same_attributes(const AttributeMap& a, const AttributeMap& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](const auto& x, const auto& y) { return x.name == y.name && x.value == y.value; });
}

// Whether a rule put declarations into a pseudo element, which is the element's own.
bool matched_pseudo_element(std::span<const UsedSelector> used) {
    return std::ranges::any_of(used, [](const UsedSelector& rule) {
        return !rule.applied &&
               std::ranges::any_of(rule.selector->right.conditions, [](const auto& condition) {
                   return condition.condition == SelectorCondition::PseudoElement;
               });
    });
}

}  // namespace

// Two elements that no rule can tell apart match the same rules, so the second takes the first one's rules
// and declarations as they are. Elements are alike when they have the same tag, attributes and dynamic
// states, none has an inline style, and their parents are the same or alike in turn: each element that took
// another's match names the element that matched for it, its model. This holds only while no rule tests a
// place among siblings or a sibling, and only for the elements of one pass of the cascade, which outlive it.
// A restyle that compares declarations shares too: what it compares is the element's own before and after.
struct AlikePass {
    struct Match {
        const H5ElementTag* model = nullptr;
        const H5Element* parent_model = nullptr;
        uint64_t key = 0;
        uint64_t pass = 0;
    };
    // A few models for each value of the key's top bits, the latest first.
    static constexpr size_t kSets = 128;
    static constexpr size_t kWays = 4;
    using Set = std::array<Match, kWays>;

    Set& set_for(uint64_t key) { return models[(key * 0x9e3779b97f4a7c15) >> 57]; }

    uint64_t number = 0;
    // The element whose children are being matched, and its model.
    const H5Element* parent = nullptr;
    const H5Element* parent_model = nullptr;
    // Below `scope_root`, whose classes changed, the elements that may match otherwise; null where every
    // element is matched again.
    const ClassChangeScope* scope = nullptr;
    const H5Element* scope_root = nullptr;
    // What the tag whose cascade has just ended leaves for its parent's summary of its children: whether
    // it and every tag below it settle (see H5ElementTag::cascade), and their names if so.
    bool child_settles = false;
    uint32_t child_names = 0;
    std::array<Set, kSets> models;
};
static_assert(AlikePass::kSets == 1u << (64 - 57));

namespace {

[[gnu::noinline]] AlikePass& sharing_pass() {
    thread_local AlikePass pass;
    return pass;
}

}  // namespace

void CascadeAncestors::make() const {
    if (above_) {
        parent_->add_names_to(*std::construct_at(&room_.filter, above_->filter()));
    } else {
        AncestorFilter& filter = *std::construct_at(&room_.filter);
        for (const H5ElementTag* above = parent_; above; above = above->get_parent_element()) {
            above->add_names_to(filter);
        }
    }
    made_ = true;
}

void H5Element::apply_stylesheet(const H5StyleSheet& sheet, Restyle restyle) {
    // The cascade changes a row only as it matches the row's parent, which makes and drops that element's
    // pseudo elements; the row is searched only after, as its elements are matched.
    const SiblingMatchScope siblings;
    AlikePass& pass = sharing_pass();
    // What this pass keeps of the last one names elements that may be gone.
    ++pass.number;
    // A class change's scope holds only below the element that it was made for.
    const ClassChangeScope* const outer_scope =
        std::exchange(pass.scope, pass.scope_root == this ? pass.scope : nullptr);
    const CascadeAncestors ancestors(get_parent_element(), pass);
    cascade(sheet, ancestors, restyle);
    pass.scope = outer_scope;
}

// Pseudo elements and what they hold are made anew by each cascade of their element.
bool H5ElementTag::may_share_match() const {
    return !is_pseudo_element() && (!rare_ || (!rare_->inline_style && rare_->states.empty())) &&
           !(parent_ && parent_->is_pseudo_element());
}

uint64_t H5ElementTag::match_key(const H5Element* parent_model) const {
    uint64_t key = mix_text(0xcbf29ce484222325, get_tag_name());
    for (const AttributeMap::Entry& attribute : attributes_) {
        key = mix_text(mix_key(key, attribute.name.id()), attribute.value);
    }
    key = mix_key(key, flags_.states);
    return mix_key(key, reinterpret_cast<uintptr_t>(parent_model));
}

bool H5ElementTag::can_share_match_of(const H5ElementTag& model) const {
    // Most tag names are held once for all elements.
    const bool same_tag = &model.get_tag_name() == &get_tag_name() || model.get_tag_name() == get_tag_name();
    return model.get_kind_mask() == get_kind_mask() && model.flags_.states == flags_.states && same_tag &&
           same_attributes(model.attributes_, attributes_);
}

void H5ElementTag::add_names_to(AncestorFilter& filter) const {
    filter.add(ancestor_name_key(AncestorNameKind::Tag, get_tag_name()));
    class_list_.for_each(
        [&filter](std::string_view name) { filter.add(ancestor_name_key(AncestorNameKind::Class, name)); });
    // Matching reads the attribute itself.
    if (const AttributeValue id = find_attribute(atoms::kId)) {
        filter.add(ancestor_name_key(AncestorNameKind::Id, *id));
    }
}

// Inlined into the cascade, which runs it for most elements of a restyle.
[[gnu::always_inline]] inline void H5ElementTag::match_rules(const H5StyleSheet& sheet,
                                                             const AncestorFilter& ancestors) {
    remove_pseudo_elements();
    reset_declared_style();
    UsedSelectors::Rebuild used(used_selectors_);

    // Each group outranks the ones before it; specificity counts only within a group.
    const auto offer = [&](H5StyleSheet::SelectorSpan selectors) {
        for (const auto& selector : selectors) try_select(*selector, ancestors, used);
    };
    offer(sheet.selectors_for_tag("*"));
    offer(sheet.selectors_for_tag(get_tag_name()));
    class_list_.for_each([&](std::string_view name) { offer(sheet.selectors_for_class(name)); });
    if (!get_id().empty()) offer(sheet.selectors_for_id(get_id()));
    offer(sheet.other_selectors());
    used.done();
    if (const H5Style* inline_style = find_inline_style()) declared_style_.combine(*inline_style);
    declared_style_.share();
}

void H5ElementTag::cascade(const H5StyleSheet& sheet, const CascadeAncestors& ancestors, Restyle restyle) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::cascade");
    AlikePass& pass = ancestors.pass();
    // Below an element whose classes changed, the scope of the change, for this element and for those below
    // it: a node whose change may count for the rules of the nodes below has them all matched again.
    const ClassChangeScope* scope = nullptr;
    const ClassChangeScope* scope_below = nullptr;
    if (pass.scope) [[unlikely]] {
        scope = pass.scope_root == this ? nullptr : pass.scope;
        scope_below = flags_.match_stale_below ? nullptr : pass.scope;
    }

    // The declarations as they were, to tell what this cascade changes.
    const bool compares = restyle != Restyle::All;
    std::optional<std::span<const H5PropertyValue*>> before;
    const auto has_pseudo_element = [this] {
        return children_.may_hold_tags() &&
               std::ranges::any_of(children_, [](const auto& child) { return child->is_pseudo_element(); });
    };
    bool had_pseudo_element = false;
    if (compares || scope) {
        before = keep_declarations(declared_style_.declarations());
        had_pseudo_element = has_pseudo_element();
    }

    // An element that a class change above cannot concern keeps its match, which matching again would give
    // as it is: unless something else that matching reads changed since, or its declarations are not all
    // the rules' own, or it has pseudo elements, which every match makes anew.
    const bool keeps_match = scope && before && !had_pseudo_element && !flags_.match_stale &&
                             !matched_pseudo_element(used_selectors_.items()) && !scope->may_change(*this);
    const H5Element* model = this;
    if (keeps_match) {
        // The declarations stay.
    } else if (!sheet.tells_siblings_apart() && may_share_match()) {
        model = match_alike(sheet, ancestors);
    } else {
        match_rules(sheet, ancestors.filter());
    }
    // The mark below goes with the element's own.
    if (keeps_match) {
        ++matches_kept;
    } else if (flags_.match_stale) [[unlikely]] {
        flags_.match_stale = false;
        flags_.match_stale_below = false;
    }

    Restyle below = Restyle::All;
    // Whether a class change above that no rule concerns the element in would leave it as it is: it keeps
    // its match, nothing waits for its update, and it takes no value of its parent through `inherit`.
    bool settles = false;
    if (compares) {
        // Pseudo elements are made anew by every cascade.
        const DeclarationChange change = keeps_match ? DeclarationChange{}
                                         : !before || had_pseudo_element || has_pseudo_element()
                                             ? DeclarationChange{.any = true, .inherited = true}
                                             : compare_declarations(*before, declared_style_.declarations());
        const bool takes_inherit =
            (restyle == Restyle::ChangedOrInheriting || keeps_match) &&
            std::ranges::any_of(declared_style_.declarations(),
                                [](const auto& declaration) { return declaration->is_inherit(); });
        const bool inherits_changed_value = restyle == Restyle::ChangedOrInheriting && takes_inherit;
        if (change.any || inherits_changed_value || is_dirty(Dirty::Styles))
            set_dirty(Dirty::Styles | Dirty::ForAncestor);
        if (!change.inherited) {
            below = change.any || inherits_changed_value || restyle == Restyle::ChangedOrInheriting
                        ? Restyle::ChangedOrInheriting
                        : Restyle::Changed;
        }
        settles = keeps_match && !takes_inherit && !flags_.match_stale_below && !is_dirty(Dirty::Styles);
    } else {
        set_dirty(Dirty::Styles);
    }

    // Text and comments match nothing. With no tag below, the list's summary holds, so that a tag that
    // joins it makes those above stale too.
    if (!children_.may_hold_tags()) {
        children_.settle_below(0);
        return report_to_parent(sheet, pass, settles);
    }
    // Below a class change, tags that would all keep their match and their declarations are passed over
    // together.
    if (scope_below && below != Restyle::All && children_.settled_below() &&
        !scope_below->may_change_any(children_.names_below())) {
        ++subtrees_kept;
        return report_to_parent(sheet, pass, settles);
    }
    const CascadeAncestors names(ancestors, *this);
    const H5Element* const outer = std::exchange(pass.parent, this);
    const H5Element* const outer_model = std::exchange(pass.parent_model, model);
    const ClassChangeScope* const outer_scope = pass.scope;
    if (scope_below != outer_scope) [[unlikely]]
        pass.scope = scope_below;
    // The class's table lies on a line of the child that the cascade reads for nothing else: a tag's own
    // is called by name. Text and comments match nothing.
    // Each tag child reports to the pass whether it settles, and its names with those below it.
    bool settled = true;
    uint32_t names_below = 0;
    const std::span<const ObjectPtr<H5Element>> children = children_;
    const bool looks_ahead = children.size() >= kFewestTracked;
    for (size_t index = 0; index < children.size(); ++index) {
        if (looks_ahead) look_ahead<ReadBy::Cascade>(children, index);
        const ObjectPtr<H5Element>& child = children[index];
        if (child->flags_.own_cascade) {
            child->cascade(sheet, names, below);
            settled = false;
        } else if (H5ElementTag* tag = child->as_tag()) {
            tag->H5ElementTag::cascade(sheet, names, below);
            settled = settled && pass.child_settles;
            names_below |= pass.child_names;
        }
    }
    if (settled) {
        children_.settle_below(names_below);
    } else if (children_.unsettle()) {
        // A stale summary below makes those above stale.
        note_change_for_cascade();
    }
    pass.parent = outer;
    pass.parent_model = outer_model;
    if (scope_below != outer_scope) [[unlikely]]
        pass.scope = outer_scope;
    report_to_parent(sheet, pass, settles && settled);
}

void H5ElementTag::report_to_parent(const H5StyleSheet& sheet, AlikePass& pass, bool settles) const {
    pass.child_settles = settles;
    if (settles) {
        pass.child_names =
            ClassChangeScope::names_of(*this, sheet.names_under_classes()) | children_.names_below();
    }
}

const H5Element* H5ElementTag::match_alike(const H5StyleSheet& sheet, const CascadeAncestors& ancestors) {
    AlikePass& pass = ancestors.pass();
    const H5Element* parent = get_parent_element();
    // An element that took no other's match is its own model.
    const H5Element* parent_model = parent && pass.parent == parent ? pass.parent_model : parent;
    const uint64_t key = match_key(parent_model);
    AlikePass::Set& set = pass.set_for(key);
    const auto found = std::ranges::find_if(set, [&](const AlikePass::Match& shared) {
        return shared.pass == pass.number && shared.key == key && shared.parent_model == parent_model &&
               can_share_match_of(*shared.model);
    });
    if (found != set.end()) {
        const H5ElementTag& shared = *found->model;
        remove_pseudo_elements();
        declared_style_.take_over(shared.declared_style_);
        used_selectors_.share(shared.used_selectors_);
        return &shared;
    }
    match_rules(sheet, ancestors.filter());
    if (!matched_pseudo_element(used_selectors_.items())) {
        std::shift_right(set.begin(), set.end(), 1);
        set.front() = {this, parent_model, key, pass.number};
    }
    return this;
}

void H5ElementTag::try_select(const H5CssSelector& selector, const AncestorFilter& ancestors,
                              UsedSelectors::Rebuild& used) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::try_select");
    if (!selector.ancestor_names.may_match(ancestors)) return;
    const MatchFlags flags = select(selector, false);
    // A rule that waits for another state or medium is kept too, for find_styles_changes.
    if (flags == 0) return;
    used.add({&selector, apply_rule(*this, selector, flags)});
}

H5Style& H5ElementTag::get_inline_style() {
    std::unique_ptr<H5Style>& inline_style = ensure_rare().inline_style;
    if (!inline_style) inline_style = std::make_unique<H5Style>();
    return *inline_style;
}

const H5Style& H5ElementTag::get_inline_style() const {
    static const H5Style none;
    const H5Style* inline_style = find_inline_style();
    return inline_style ? *inline_style : none;
}

void H5ElementTag::apply_matched_style(const H5Style& style) {
    declared_style_.combine(style);
}

void H5ElementTag::refresh_styles() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::refresh_styles");
    // The declarations that the cascade knew change.
    note_change_for_cascade();
    remove_pseudo_elements();
    reset_declared_style();
    // Only a rule whose result changes gives the element a list of its own.
    for (size_t index = 0; index < used_selectors_.items().size(); ++index) {
        const H5CssSelector& selector = *used_selectors_.items()[index].selector;
        used_selectors_.set_applied(index, apply_rule(*this, selector, select(selector, false)));
    }
    if (const H5Style* inline_style = find_inline_style()) declared_style_.combine(*inline_style);
    declared_style_.share();
}

void H5ElementTag::refresh_class_styles(const ClassNames* classes_before) {
    OV_PROFILE_ZONE("orvane::H5ElementTag::refresh_class_styles");
    const H5Document* document = get_document();
    if (!document || document->is_building_tree()) return;
    const H5StyleSheet& sheet = document->style_sheet();
    // Only what the new classes change is restyled below; the element itself is restyled whatever they
    // change, which restarts its transitions.
    const bool for_ancestor = is_dirty(Dirty::ForAncestor);
    // A place among siblings, or a change above that may count for the rules below, has every element
    // below matched again.
    const auto stale_above = [this] {
        for (const H5ElementTag* element = this; element; element = element->parent_) {
            if (element->flags_.match_stale_below) return true;
        }
        return false;
    };
    std::optional<ClassChangeScope> scope;
    if (classes_before && !sheet.tells_siblings_apart() && !stale_above())
        scope.emplace(sheet, *classes_before, class_list_);
    AlikePass& pass = sharing_pass();
    const ClassChangeScope* const outer_scope = std::exchange(pass.scope, scope ? &*scope : nullptr);
    const H5Element* const outer_root = std::exchange(pass.scope_root, this);
    apply_stylesheet(sheet, Restyle::Changed);
    pass.scope = outer_scope;
    pass.scope_root = outer_root;
    if (!for_ancestor) clear_dirty(Dirty::ForAncestor);
    set_dirty(Dirty::Styles);
}

void H5ElementTag::restyle_later_siblings() {
    if (!parent_) return;
    if (const uint32_t reach = parent_->sibling_reach()) {
        parent_->restyle_children_from(get_index_in_parent() + 1, reach);
    }
}

uint32_t H5ElementTag::sibling_reach() const {
    if (!H5StyleSheet::any_sibling_rules()) return 0;
    const H5Document* document = get_document();
    if (!document || document->is_building_tree()) return 0;
    const uint32_t reach = document->style_sheet().sibling_reach();
    return reach != 0 && document->holds(*this) ? reach : 0;
}

void H5ElementTag::restyle_children_from(size_t first, uint32_t reach) {
    if (first >= children_.size()) return;
    ensure_rare().later_siblings.add(first,
                                     reach == H5StyleSheet::kEverySibling ? LaterSiblings::kToTheEnd : reach);
    mark_need_update();
}

void H5ElementTag::restyle_marked_children() {
    OV_PROFILE_ZONE("orvane::H5ElementTag::restyle_marked_children");
    LaterSiblings& later = rare_->later_siblings;
    const size_t end = std::min(later.end(), children_.size());
    const size_t begin = later.begin();
    later.clear();
    const H5Document* document = get_document();
    if (!document || begin >= end) return;

    const H5StyleSheet& sheet = document->style_sheet();
    const SiblingMatchScope siblings;
    AlikePass& pass = sharing_pass();
    ++pass.number;
    const ClassChangeScope* const outer_scope = std::exchange(pass.scope, nullptr);
    const CascadeAncestors names(this, pass);
    // A cascade makes and drops pseudo elements only below the child that it matches, so the list holds.
    for (size_t index = begin; index < end; ++index) {
        H5Element& child = *children_[index];
        // Matched again for a sibling, as for a class change above it; one that is restyled for a change of
        // its own still starts its transitions.
        const bool restyled_itself = child.is_dirty(Dirty::Styles) && !child.is_dirty(Dirty::ForAncestor);
        child.cascade(sheet, names, Restyle::Changed);
        if (restyled_itself) child.clear_dirty(Dirty::ForAncestor);
    }
    pass.scope = outer_scope;
}

bool H5ElementTag::find_styles_changes() {
    // The selectors belong to the document's sheet.
    if (!get_document()) return false;

    const bool changed = std::ranges::any_of(used_selectors_.items(), [this](const UsedSelector& used) {
        if (!used.selector->media_applies()) return false;
        // Rules for pseudo elements are neither applied nor a plain match, so they never count.
        const MatchFlags flags = select(*used.selector, true);
        return used.applied ? flags == 0 : flags == match_found;
    });
    if (!changed) return false;

    refresh_styles();
    set_dirty_recursive(Dirty::Styles);
    return true;
}

const H5Style* H5ElementTag::find_pseudo_element_style(std::string_view name) const {
    if (!get_document()) return nullptr;

    const auto names_it = [name](const H5CssAttributeSelector& condition) {
        return condition.name_atom == atoms::kPseudoEl && condition.value == name;
    };
    // The last rule wins. A reverse iterator rather than a reversed view, which the fuzz build's compiler
    // cannot instantiate over a span.
    const std::span<const UsedSelector> used_rules = used_selectors_.items();
    for (auto it = used_rules.rbegin(); it != used_rules.rend(); ++it) {
        const UsedSelector& used = *it;
        if (!used.applied && std::ranges::any_of(used.selector->right.conditions, names_it)) {
            return used.selector->style.get();
        }
    }
    return nullptr;
}

bool H5ElementTag::activate() {
    H5Document* document = get_document();
    if (!document) return false;
    document->set_active_element(this);

    bool changed = false;
    for (ObjectPtr<H5ElementTag> element = this; element; element = element->get_parent_element()) {
        if (!element->set_state("active", true)) continue;
        element->find_styles_changes();
        changed = true;
    }
    return changed;
}

}  // namespace orvane
