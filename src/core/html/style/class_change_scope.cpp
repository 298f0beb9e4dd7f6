/*
 * Works out, from an element's classes before and after a change, which elements below it may
 * match other rules. The constructor asks the sheet for the selectors concerned and files each
 * under the tag, class or id that it is offered by, both as a name and as a bit summary.
 * may_change_any tests a summary built with names_of and can pass by chance; may_change compares
 * the names of one element.
 */
#include "core/html/style/class_change_scope.h"

#include <algorithm>
#include <span>

#include "common/public/string_util.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/ancestor_filter.h"
#include "core/html/dom/ChildList.h"
#include "core/html/dom/ClassNames.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {
namespace {

// Matching compares class names without case.
bool holds_name(const ClassNames& names, std::string_view name) {
    return names.any_of([name](std::string_view own) { return equals_ignore_case(own, name); });
}

bool holds_key(const std::vector<std::string_view>& keys, std::string_view key) {
    return std::ranges::find(keys, key) != keys.end();
}

// Two of the bits that a child list keeps, from the key of the name.
uint32_t summary_bits(uint32_t key) {
    constexpr uint32_t kBits = ChildList::kNameSummaryBits;
    // With 28 bits, key 196638 sets bit 22 (196638 % 28) and bit 3 (196638 >> 16). Both halves may
    // fall on the same bit, which leaves just one.
    return uint32_t{1} << (key % kBits) | uint32_t{1} << ((key >> 16) % kBits);
}

uint32_t name_bits(AncestorNameKind kind, std::string_view name) {
    return summary_bits(ancestor_name_key(kind, name));
}

}  // namespace

ClassChangeScope::ClassChangeScope(const H5StyleSheet& sheet, const ClassNames& before,
                                   const ClassNames& after) {
    const auto add_named = [&](const ClassNames& names, const ClassNames& others) {
        names.for_each([&](std::string_view name) {
            // A class in both lists, even if written in another case, still matches as before, so
            // only added and removed names bring selectors in.
            if (holds_name(others, name)) return;
            for (const auto& selector : sheet.selectors_naming_class_above(name)) add(*selector);
        });
    };
    add_named(before, after);
    add_named(after, before);
    // The attribute's text changed, in its order or case at least.
    for (const auto& selector : sheet.selectors_testing_classes_above()) add(*selector);
}

void ClassChangeScope::sum(uint32_t bits) {
    // Dropping a summary unnoticed would make may_change_any miss its name, so running out of room
    // makes it answer true from then on. may_change still has the full name lists.
    if (summed_names_ == name_bits_.size()) {
        past_room_ = true;
        return;
    }
    name_bits_[summed_names_++] = bits;
}

void ClassChangeScope::add(const H5CssSelector& selector) {
    H5StyleSheet::for_each_filing(selector, [this](H5StyleSheet::Filing filing, std::string_view key) {
        switch (filing) {
            case H5StyleSheet::Filing::Universal:
            case H5StyleSheet::Filing::Other: every_element_ = true; break;
            case H5StyleSheet::Filing::Tag:
                tags_.push_back(key);
                sum(name_bits(AncestorNameKind::Tag, key));
                break;
            case H5StyleSheet::Filing::Class:
                classes_.push_back(key);
                sum(name_bits(AncestorNameKind::Class, key));
                break;
            case H5StyleSheet::Filing::Id:
                ids_.push_back(key);
                sum(name_bits(AncestorNameKind::Id, key));
                break;
        }
    });
}

bool ClassChangeScope::may_change_any(uint32_t names) const {
    // A name may be present only when all its bits are: for bits 3 and 22, a summary with bit 3
    // alone is refused.
    return every_element_ || past_room_ ||
           std::ranges::any_of(std::span(name_bits_).first(summed_names_),
                               [names](uint32_t bits) { return (names & bits) == bits; });
}

uint32_t ClassChangeScope::names_of(const H5ElementTag& element, const AncestorFilter& names_under_classes) {
    uint32_t bits = 0;
    const auto add = [&](AncestorNameKind kind, std::string_view name) {
        const uint32_t key = ancestor_name_key(kind, name);
        // A name that the sheet's filter rules out would only add bits, and with them chance hits.
        if (names_under_classes.may_contain(key)) bits |= summary_bits(key);
    };
    add(AncestorNameKind::Tag, element.get_tag_name());
    element.get_class_list().for_each([&](std::string_view name) { add(AncestorNameKind::Class, name); });
    if (!element.get_id().empty()) add(AncestorNameKind::Id, element.get_id());
    return bits;
}

bool ClassChangeScope::may_change(const H5ElementTag& element) const {
    if (every_element_) return true;
    if (!tags_.empty() && holds_key(tags_, element.get_tag_name())) return true;
    if (!ids_.empty() && !element.get_id().empty() && holds_key(ids_, element.get_id())) return true;
    return !classes_.empty() && element.get_class_list().any_of(
                                    [this](std::string_view name) { return holds_key(classes_, name); });
}

}  // namespace orvane
