// Selector matching, and the queries built on it.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/public/string_util.h"
#include "core/html/css/H5CssSelector.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/selector_query.h"

namespace orvane {
namespace {

// A failure that every ancestor of the element shares. Passing it up ends the outer searches at once, which
// would otherwise take exponential time over a chain of descendant combinators. It never leaves this file.
constexpr MatchFlags kNoAncestorMatches = 1u << 31;

bool is_match(MatchFlags flags) {
    return (flags & match_found) != 0;
}

// A node's place among its siblings, counted from 1 at either end. Text and comments count too.
struct SiblingPosition {
    int64_t from_start;
    int64_t from_end;
};

SiblingPosition position_among_all(const H5ElementTag& element) {
    const auto index = static_cast<int64_t>(element.get_index_in_parent());
    return {index + 1, static_cast<int64_t>(element.get_parent_element()->get_child_count()) - index};
}

SiblingPosition position_among_type(const H5ElementTag& element) {
    const ChildList& siblings = element.get_parent_element()->get_children();
    const auto self = siblings.begin() + static_cast<ptrdiff_t>(element.get_index_in_parent());
    const auto same_type = [&](const auto& sibling) {
        return sibling->get_tag_name() == element.get_tag_name();
    };
    return {std::count_if(siblings.begin(), self, same_type) + 1,
            std::count_if(self, siblings.end(), same_type)};
}

bool is_alone(SiblingPosition position) {
    return position.from_start == 1 && position.from_end == 1;
}

bool pseudo_class_holds(const H5ElementTag& element, const H5CssAttributeSelector& condition) {
    if (!element.get_parent_element()) return false;
    switch (condition.pseudo_class) {
        case PseudoClass::OnlyChild: return is_alone(position_among_all(element));
        case PseudoClass::OnlyOfType: return is_alone(position_among_type(element));
        case PseudoClass::FirstChild:
        case PseudoClass::NthChild: return condition.nth.matches(position_among_all(element).from_start);
        case PseudoClass::FirstOfType:
        case PseudoClass::NthOfType: return condition.nth.matches(position_among_type(element).from_start);
        case PseudoClass::LastChild:
        case PseudoClass::NthLastChild: return condition.nth.matches(position_among_all(element).from_end);
        case PseudoClass::LastOfType:
        case PseudoClass::NthLastOfType: return condition.nth.matches(position_among_type(element).from_end);
        case PseudoClass::Not: return element.select_compound(*condition.negated, true) == 0;
        case PseudoClass::Lang: return condition.language.empty();  // Hosts name no language.
        case PseudoClass::State: return element.has_state(condition.value);
        case PseudoClass::Never: break;
    }
    return false;
}

bool has_class_ignoring_case(const H5ElementTag& element, std::string_view name) {
    return element.get_class_list().any_of([name](std::string_view own) {
        return own.size() == name.size() && (own == name || equals_ignore_case(own, name));
    });
}

bool attribute_condition_holds(const H5ElementTag& element, const H5CssAttributeSelector& condition) {
    if (condition.name_atom == atoms::kClass && !condition.class_names.empty()) {
        return std::ranges::all_of(condition.class_names, [&](std::string_view name) {
            return has_class_ignoring_case(element, name);
        });
    }
    const AttributeValue text = element.find_attribute(condition.attribute);
    if (!text) return false;
    switch (condition.condition) {
        case SelectorCondition::Equal: return equals_ignore_case(*text, condition.value);
        case SelectorCondition::Contains: return contains(*text, condition.value);
        case SelectorCondition::StartsWith: return text->starts_with(condition.value);
        case SelectorCondition::EndsWith: return text->ends_with(condition.value);
        default: return true;
    }
}

MatchFlags match_chain(const H5Element* node, const H5CssSelector& selector, bool apply_pseudo);

// The result of the nearest ancestor that matches.
MatchFlags match_ancestor(const H5Element& node, const H5CssSelector& selector, bool apply_pseudo) {
    for (auto* ancestor = node.get_parent_element(); ancestor; ancestor = ancestor->get_parent_element()) {
        if (const MatchFlags flags = match_chain(ancestor, selector, apply_pseudo)) return flags;
    }
    return kNoAncestorMatches;
}

// How far the siblings of one row have been searched for one selector. A search from any node of the row
// finds the first sibling whose result is not 0, so the searches of all nodes share one walk along the row:
// each goes on from where the last stopped. Searching again from the first child for every node instead
// takes polynomial time over a chain of general sibling combinators.
class SiblingSearches {
public:
    struct Progress {
        size_t searched = 0;  // the siblings before this one all gave 0
        size_t found = kNone;
        MatchFlags flags = 0;  // the result of the one found
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    static SiblingSearches& get() {
        thread_local SiblingSearches table;
        return table;
    }

    // Stays in place until the outermost scope closes.
    Progress& progress(const H5Element& parent, const H5CssSelector& selector, bool apply_pseudo) {
        return rows_[{&parent, &selector, apply_pseudo}];
    }

    void open() { ++depth_; }
    void close() {
        if (--depth_ == 0) rows_.clear();
    }

private:
    struct Key {
        const H5Element* parent;
        const H5CssSelector* selector;
        bool apply_pseudo;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const {
            const uintptr_t mixed = reinterpret_cast<uintptr_t>(key.parent) * 0x9e3779b97f4a7c15 ^
                                    reinterpret_cast<uintptr_t>(key.selector) ^
                                    static_cast<uintptr_t>(key.apply_pseudo);
            return static_cast<size_t>(mixed);
        }
    };

    std::unordered_map<Key, Progress, KeyHash> rows_;
    int depth_ = 0;
};

// The result of the first sibling before `node` whose result is not 0.
MatchFlags match_earlier_sibling(const H5Element& node, const H5CssSelector& selector, bool apply_pseudo) {
    const SiblingMatchScope scope;
    const H5ElementTag& parent = *node.get_parent_element();
    const size_t place = node.get_index_in_parent();
    // No search below takes this entry, since each one matches a shorter part of the selector.
    SiblingSearches::Progress& progress = SiblingSearches::get().progress(parent, selector, apply_pseudo);
    if (progress.found != SiblingSearches::kNone) return progress.found < place ? progress.flags : 0;
    for (; progress.searched < place; ++progress.searched) {
        const MatchFlags flags = match_chain(parent.get_child_at(progress.searched), selector, apply_pseudo);
        if (flags) {
            progress.found = progress.searched;
            progress.flags = flags;
            return flags;
        }
    }
    return 0;
}

MatchFlags match_left_part(const H5Element& node, const H5CssSelector& selector, bool apply_pseudo) {
    if (!node.get_parent_element()) return kNoAncestorMatches;
    const H5CssSelector& left = *selector.left;
    switch (selector.combinator) {
        case Combinator::Descendant: return match_ancestor(node, left, apply_pseudo);
        case Combinator::Child: return match_chain(node.get_parent_element(), left, apply_pseudo);
        case Combinator::AdjacentSibling: return match_chain(node.get_previous_sibling(), left, apply_pseudo);
        case Combinator::GeneralSibling: return match_earlier_sibling(node, left, apply_pseudo);
    }
    return 0;
}

thread_local constinit uint64_t match_steps = 0;

MatchFlags match_chain(const H5Element* node, const H5CssSelector& selector, bool apply_pseudo) {
    ++match_steps;
    const H5ElementTag* element = node ? node->as_tag() : nullptr;
    const MatchFlags own = element ? element->select_compound(selector.right, apply_pseudo) : 0;
    if (own == 0 || !selector.left) return own;

    const MatchFlags left = match_left_part(*element, selector, apply_pseudo);
    if (!is_match(left)) return left;
    // Only the child combinator hands on a pseudo element that its left side names.
    return own | (selector.combinator == Combinator::Child ? left : left & match_pseudo_class);
}

// Calls `visit` for each matching descendant in document order, and returns the one it answers true for.
template <typename Visit>
H5ElementTag* visit_matching(const H5ElementTag& root, const H5CssSelector& selector, const Visit& visit) {
    for (const auto& child : root.get_children()) {
        H5ElementTag* element = child->as_tag();
        if (!element) continue;
        if (element->select(selector, true) && visit(*element)) return element;
        if (H5ElementTag* found = visit_matching(*element, selector, visit)) return found;
    }
    return nullptr;
}

}  // namespace

SiblingMatchScope::SiblingMatchScope() {
    SiblingSearches::get().open();
}

SiblingMatchScope::~SiblingMatchScope() {
    SiblingSearches::get().close();
}

uint64_t selector_match_steps() {
    return match_steps;
}

MatchFlags H5ElementTag::select_compound(const H5CssElementSelector& compound, bool apply_pseudo) const {
    const std::string_view tag = compound.tag;
    if (!tag.empty() && tag != "*" && tag != get_tag_name()) return 0;

    MatchFlags flags = match_found;
    for (const H5CssAttributeSelector& condition : compound.conditions) {
        if (condition.condition == SelectorCondition::PseudoElement) {
            if (condition.value != "before" && condition.value != "after") {
                return flags | match_other_pseudo_element;
            }
            flags |= condition.value == "before" ? match_before : match_after;
        } else if (condition.condition != SelectorCondition::PseudoClass) {
            if (!attribute_condition_holds(*this, condition)) return 0;
        } else if (!apply_pseudo) {
            flags |= match_pseudo_class;
        } else if (!pseudo_class_holds(*this, condition)) {
            return 0;
        }
    }
    return flags;
}

MatchFlags H5ElementTag::select(const H5CssSelector& selector, bool apply_pseudo) const {
    return match_chain(this, selector, apply_pseudo) & ~kNoAncestorMatches;
}

void H5ElementTag::collect_matching(const H5CssSelector& selector, ElementList& matches) const {
    const SiblingMatchScope scope;
    std::unordered_set<const H5Element*> listed;
    for (const auto& match : matches) listed.insert(match.get());
    visit_matching(*this, selector, [&](H5ElementTag& element) {
        if (!listed.contains(&element)) matches.emplace_back(&element);
        return false;
    });
}

H5ElementTag* H5ElementTag::querySelectorBySelector(const H5CssSelector& selector) const {
    const SiblingMatchScope scope;
    return visit_matching(*this, selector, [](H5ElementTag&) { return true; });
}

H5ElementTag* H5ElementTag::query_selector(std::string_view selectors) const {
    for (const auto& selector : parse_selector_query(selectors)) {
        if (H5ElementTag* found = querySelectorBySelector(*selector)) return found;
    }
    return nullptr;
}

ElementList H5ElementTag::query_selector_all(std::string_view selectors) const {
    ElementList matches;
    for (const auto& selector : parse_selector_query(selectors)) collect_matching(*selector, matches);
    return matches;
}

}  // namespace orvane
