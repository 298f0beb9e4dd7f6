/*
 * Files the selectors of a style sheet under the names that elements look up, and records which of
 * them a change of classes or siblings can affect. add_selector() numbers a selector and files it
 * by its right-most compound, then index_names_above() reads the compounds to the left. append()
 * merges the indexes of another sheet rather than filing again. Both add at the end of the lists,
 * so sort_selectors() has to follow. Sheets share selector objects, and with them the order
 * numbers.
 */
#include "core/html/css/H5StyleSheet.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr std::string_view kDefaultStyleSheet = R"css(
html { visibility: visible; }
body { display: flex; margin: 0px; flex-direction: column; overflow: scroll; flex-shrink: 1; }
h1 { font-family: sans-serif; font-weight: bold; margin-top: 0.67em; margin-bottom: 0; font-size: 2em; }
h2 { font-family: sans-serif; font-weight: bold; margin-top: 0.83em; margin-bottom: 0; font-size: 1.5em; }
h3 { font-family: sans-serif; font-weight: bold; margin-top: 1em; margin-bottom: 0; font-size: 1.17em; }
h4 { font-family: sans-serif; font-weight: bold; margin-top: 1.33em; margin-bottom: 0; }
h5 { font-family: sans-serif; font-weight: bold; margin-top: 1.67em; margin-bottom: 0; font-size: .83em; }
h6 { font-family: sans-serif; font-weight: bold; margin-top: 2.33em; margin-bottom: 0; font-size: .67em; }
flextext { flex-direction: row; flex-wrap: wrap; }
input { border: 1px solid black; overflow: scroll; }
textarea {
    border: 1px solid rgb(118, 118, 118);
    overflow: scroll;
    width: 100px;
    padding-left: 5px;
    padding-right: 5px;
}
)css";

void append_selectors(H5StyleSheet::Selectors& list, const H5StyleSheet::Selectors& more) {
    list.insert(list.end(), more.begin(), more.end());
}

void sort_in_cascade_order(H5StyleSheet::Selectors& list) {
    std::sort(list.begin(), list.end(),
              [](const ObjectPtr<H5CssSelector>& a, const ObjectPtr<H5CssSelector>& b) {
                  return H5StyleSheet::selector_less(*a, *b);
              });
}

}  // namespace

namespace {

// Attribute tests do not count, as the siblings compared have the same attributes. :not() counts
// by what it negates: :not(.a) gives false, :not(:first-child) true.
bool compound_tells_siblings_apart(const H5CssElementSelector& compound) {
    return std::ranges::any_of(compound.conditions, [](const H5CssAttributeSelector& condition) {
        if (condition.condition != SelectorCondition::PseudoClass) return false;
        switch (condition.pseudo_class) {
            case PseudoClass::Not:
                return condition.negated && compound_tells_siblings_apart(*condition.negated);
            case PseudoClass::Lang:
            case PseudoClass::State:
            case PseudoClass::Never: return false;
            case PseudoClass::OnlyChild:
            case PseudoClass::OnlyOfType:
            case PseudoClass::FirstChild:
            case PseudoClass::FirstOfType:
            case PseudoClass::LastChild:
            case PseudoClass::LastOfType:
            case PseudoClass::NthChild:
            case PseudoClass::NthOfType:
            case PseudoClass::NthLastChild:
            case PseudoClass::NthLastOfType: break;
        }
        return true;  // a place among the siblings, or an unknown test
    });
}

// Tests on compounds left of the subject count as well: `li:first-child a` gives true.
bool selector_tells_siblings_apart(const H5CssSelector& selector) {
    for (const H5CssSelector* link = &selector; link; link = link->left.get()) {
        if (compound_tells_siblings_apart(link->right)) return true;
        if (link->left && (link->combinator == Combinator::AdjacentSibling ||
                           link->combinator == Combinator::GeneralSibling)) {
            return true;
        }
    }
    return false;
}

// Each run of sibling combinators reaches back one sibling for each `+`, and to all of them with a `~`; a
// combinator between parent and child ends the run.
uint32_t selector_sibling_reach(const H5CssSelector& selector) {
    // `a + b + c > d + e` is read from the right: the first `+` makes the run 1, `>` resets it,
    // and the other two bring it to 2, so the reach is 2. Pseudo-classes such as :first-child add
    // nothing here.
    uint32_t reach = 0;
    uint32_t run = 0;
    for (const H5CssSelector* link = &selector; link->left; link = link->left.get()) {
        switch (link->combinator) {
            case Combinator::GeneralSibling: return H5StyleSheet::kEverySibling;
            case Combinator::AdjacentSibling: reach = std::max(reach, ++run); break;
            default: run = 0; break;
        }
    }
    return reach;
}

}  // namespace

H5StyleSheet H5StyleSheet::make_default() {
    H5StyleSheet sheet;
    sheet.parse_stylesheet(kDefaultStyleSheet);
    sheet.sort_selectors();
    return sheet;
}

// The caller must have parsed the selector and computed its specificity, which sorting relies on;
// only the order is set here, starting from 0.
void H5StyleSheet::add_selector(const ObjectPtr<H5CssSelector>& selector) {
    selector->order = static_cast<uint32_t>(all_selectors_.size());
    selector->find_ancestor_names();
    all_selectors_.push_back(selector);
    tells_siblings_apart_ = tells_siblings_apart_ || selector_tells_siblings_apart(*selector);
    sibling_reach_.set(std::max(sibling_reach_.get(), selector_sibling_reach(*selector)));

    // `div.a.b` is filed three times, under the tag and under each class. An entry is therefore
    // only a candidate: an element with just one of these names is offered it too.
    for_each_filing(*selector, [&](Filing filing, std::string_view key) {
        switch (filing) {
            case Filing::Universal: universal_selectors_.push_back(selector); break;
            case Filing::Tag: tag_index_[std::string(key)].push_back(selector); break;
            case Filing::Class: class_index_[std::string(key)].push_back(selector); break;
            case Filing::Id: id_index_[std::string(key)].push_back(selector); break;
            case Filing::Other: other_selectors_.push_back(selector); break;
        }
    });
    index_names_above(selector);
}

namespace {

// What the compounds left of a subject read of the elements that they stand for.
struct NamesAbove {
    std::vector<std::string_view> classes;
    bool class_attribute = false;  // the attribute itself, as [class~=name] reads it
    bool more = false;             // anything else that can change: an id, another attribute, a state
};

void read_names_above(const H5CssElementSelector& compound, NamesAbove& names) {
    for (const H5CssAttributeSelector& condition : compound.conditions) {
        if (condition.name_atom == atoms::kClass && !condition.class_names.empty()) {
            names.classes.insert(names.classes.end(), condition.class_names.begin(),
                                 condition.class_names.end());
        } else if (condition.condition == SelectorCondition::PseudoClass &&
                   condition.pseudo_class == PseudoClass::Not && condition.negated) {
            // A negated class matters as much as a plain one: removing b from an element can make
            // `.a:not(.b) p` match, so both a and b are gathered.
            read_names_above(*condition.negated, names);
        } else if (condition.condition != SelectorCondition::PseudoClass &&
                   condition.condition != SelectorCondition::PseudoElement &&
                   condition.attribute == atoms::kClass) {
            names.class_attribute = true;
        } else {
            names.more = true;
        }
    }
}

}  // namespace

void H5StyleSheet::index_names_above(const ObjectPtr<H5CssSelector>& selector) {
    NamesAbove names;
    // Reading link->left->right leaves out the subject: `.a .b p` gathers b, then a, and a
    // selector of a single compound gathers nothing.
    for (const H5CssSelector* link = selector.get(); link->left; link = link->left.get()) {
        read_names_above(link->left->right, names);
    }
    for (const std::string_view name : names.classes) {
        Selectors& list = classes_above_[std::string(name)];
        // A selector's entries all come from this one loop, so a repeat can only be the last
        // entry. `.a .A p` folds to one key and is listed once.
        if (list.empty() || list.back() != selector) list.push_back(selector);
    }
    if (names.class_attribute) class_attribute_above_.push_back(selector);
    tests_more_above_ = tests_more_above_ || names.more;
    if (names.classes.empty() && !names.class_attribute) return;
    // These are the subject's own names: `.a p.b` adds tag p and class b, not a.
    for_each_filing(*selector, [&](Filing filing, std::string_view key) {
        switch (filing) {
            case Filing::Tag: names_under_classes_.add(ancestor_name_key(AncestorNameKind::Tag, key)); break;
            case Filing::Class:
                names_under_classes_.add(ancestor_name_key(AncestorNameKind::Class, key));
                break;
            case Filing::Id: names_under_classes_.add(ancestor_name_key(AncestorNameKind::Id, key)); break;
            // Every element may be concerned then, which the change's scope knows without the names.
            case Filing::Universal:
            case Filing::Other: break;
        }
    });
}

// The span views the stored list, so it is good only until selectors are added to the sheet.
H5StyleSheet::SelectorSpan H5StyleSheet::selectors_naming_class_above(std::string_view name) const {
    const auto entry = classes_above_.find(name);
    return entry == classes_above_.end() ? SelectorSpan() : entry->second;
}

// `other` must be a different sheet, as its lists are read while the ones here grow.
void H5StyleSheet::append(const H5StyleSheet& other) {
    append_selectors(all_selectors_, other.all_selectors_);
    tells_siblings_apart_ = tells_siblings_apart_ || other.tells_siblings_apart_;
    sibling_reach_.set(std::max(sibling_reach_.get(), other.sibling_reach_.get()));
    uint32_t order = 0;
    // Numbers go by position: with 3 selectors here and 2 in `other`, those of `other` get 3 and 4
    // and win ties. This also works on sorted lists, where selectors of equal specificity keep
    // their sequence. The objects are shared, so `other` sees the new numbers too.
    for (const ObjectPtr<H5CssSelector>& selector : all_selectors_) selector->order = order++;

    // insert() skips names already present, whereas a later @keyframes parsed into the same sheet
    // replaces the earlier one.
    keyframes_.insert(other.keyframes_.begin(), other.keyframes_.end());
    append_selectors(other_selectors_, other.other_selectors_);
    append_selectors(universal_selectors_, other.universal_selectors_);
    for (Index H5StyleSheet::*index :
         {&H5StyleSheet::tag_index_, &H5StyleSheet::class_index_, &H5StyleSheet::id_index_}) {
        for (const auto& [key, list] : other.*index) append_selectors((this->*index)[key], list);
    }
    // Keys that differ only in case meet in one list.
    for (const auto& [key, list] : other.classes_above_) append_selectors(classes_above_[key], list);
    append_selectors(class_attribute_above_, other.class_attribute_above_);
    tests_more_above_ = tests_more_above_ || other.tests_more_above_;
    names_under_classes_.add_all(other.names_under_classes_);
}

// The lists by class names above the subject are left in the order of adding. Sorting changes no
// order numbers, so more rules can be added and the sheet sorted again.
void H5StyleSheet::sort_selectors() {
    for (Index* index : {&tag_index_, &class_index_, &id_index_}) {
        for (auto& [key, list] : *index) sort_in_cascade_order(list);
    }
    sort_in_cascade_order(other_selectors_);
    sort_in_cascade_order(universal_selectors_);
    sort_in_cascade_order(all_selectors_);
}

// std::sort is not stable, so the order number is what keeps rules of equal specificity in
// sequence: order 2 goes before order 5, and the later rule wins.
bool H5StyleSheet::selector_less(const H5CssSelector& a, const H5CssSelector& b) {
    return a.specificity == b.specificity ? a.order < b.order : a.specificity < b.specificity;
}

// An unknown key gives an empty span and inserts nothing. The index's transparent hash lets it
// search by the view without building a string.
H5StyleSheet::SelectorSpan H5StyleSheet::lookup(const Index& index, std::string_view key) {
    const auto entry = index.find(key);
    return entry == index.end() ? SelectorSpan() : entry->second;
}

}  // namespace orvane
