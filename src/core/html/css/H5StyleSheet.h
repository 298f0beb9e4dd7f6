// Parsed CSS: the selectors of all rules, indexed so that an element tries only those that can match it,
// and the keyframes rules by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/public/string_util.h"
#include "core/html/css/H5CssKeyframes.h"
#include "core/html/css/H5CssLinearGradient.h"
#include "core/html/css/H5CssSelector.h"
#include "core/html/css/ancestor_filter.h"

namespace orvane {

class IStyleSheetOwner;

class H5StyleSheet {
public:
    using Selectors = std::vector<ObjectPtr<H5CssSelector>>;
    using SelectorSpan = std::span<const ObjectPtr<H5CssSelector>>;
    using KeyframesByName = std::map<std::string, H5CssKeyframes, std::less<>>;

    // The built-in rules that every page starts from, sorted.
    static H5StyleSheet make_default();

    // Adds the rules of `text`, skipping what it cannot use. Call sort_selectors() after the last text.
    void parse_stylesheet(std::string_view text, CssBaseUrl baseurl = {},
                          IStyleSheetOwner* document = nullptr,
                          const ObjectPtr<H5MediaQueryList>& media = {});

    // Numbers the selector and files it under the tag, each class and the id of its right-most compound.
    void add_selector(const ObjectPtr<H5CssSelector>& selector);

    // Shares the other sheet's selectors and renumbers them. Keyframes that this sheet has already stay.
    void append(const H5StyleSheet& other);

    // Puts every list in cascade order, in which a later selector outranks an earlier one.
    void sort_selectors();
    static bool selector_less(const H5CssSelector& a, const H5CssSelector& b);

    // The candidates for an element. Keys are case-sensitive, and the universal selector is the tag "*".
    SelectorSpan selectors_for_tag(std::string_view tag) const {
        return tag == "*" ? SelectorSpan(universal_selectors_) : lookup(tag_index_, tag);
    }
    SelectorSpan selectors_for_class(std::string_view name) const { return lookup(class_index_, name); }
    SelectorSpan selectors_for_id(std::string_view id) const { return lookup(id_index_, id); }
    // Those filed under no tag, class or id.
    SelectorSpan other_selectors() const { return other_selectors_; }

    // The lists that offer a selector to an element, as add_selector files it: the universal list, its tag's,
    // each of its classes', its id's, or, under no name, the other selectors, which every element tries.
    enum class Filing : uint8_t { Universal, Tag, Class, Id, Other };
    template <typename Each>
    static void for_each_filing(const H5CssSelector& selector, Each&& each);

    // The selectors that name the class, in any case as matching compares it, in a compound left of their
    // subject: a change of that class on an element can make them match or fail for the elements below it.
    SelectorSpan selectors_naming_class_above(std::string_view name) const;
    // Those that test the class attribute itself left of their subject, which any class change can affect.
    SelectorSpan selectors_testing_classes_above() const { return class_attribute_above_; }
    // Some compound left of a subject tests more than tag names and classes: an id, another attribute or a
    // state, whose change no restyle below follows.
    bool tests_more_than_classes_above() const { return tests_more_above_; }
    // The tags, classes and ids that those selectors which name a class or test the class attribute left of
    // their subject are filed under: the names of the elements that a class change above may concern.
    const AncestorFilter& names_under_classes() const { return names_under_classes_; }

    const Selectors& all_selectors() const { return all_selectors_; }
    // Some rule tests an element's place among its siblings, or a sibling: then two elements with the same
    // tag, attributes, states and parent may match different rules.
    bool tells_siblings_apart() const { return tells_siblings_apart_; }
    // How many siblings back from the element that it styles a rule looks at most: 0 when no rule looks at
    // a sibling, kEverySibling when one looks at all the earlier ones. Text nodes count.
    static constexpr uint32_t kEverySibling = UINT32_MAX;
    uint32_t sibling_reach() const { return sibling_reach_.get(); }
    // False while no sheet alive has a rule that looks at a sibling: then no element's siblings need be
    // matched again for such a rule, and an element need not find its document to learn that.
    static bool any_sibling_rules() { return SiblingReach::any(); }
    const KeyframesByName& keyframes() const { return keyframes_; }

    // The address in a url(...) value, as a view into it; empty without parentheses.
    static std::string_view parse_css_url(std::string_view value);
    // False when the value has no colour stop.
    static bool parse_linear_gradient(std::string_view value, H5CssLinearGradient& result);

private:
    friend class StyleSheetParser;

    // A sheet's reach, which also keeps count of the sheets alive whose reach is not 0. The count is atomic,
    // as nothing ties a sheet to one thread.
    class SiblingReach {
    public:
        SiblingReach() = default;
        SiblingReach(const SiblingReach& other) { set(other.reach_); }
        SiblingReach& operator=(const SiblingReach& other) {
            set(other.reach_);
            return *this;
        }
        ~SiblingReach() { set(0); }

        uint32_t get() const { return reach_; }
        void set(uint32_t reach) {
            if ((reach != 0) != (reach_ != 0)) reach != 0 ? ++with_reach_ : --with_reach_;
            reach_ = reach;
        }
        static bool any() { return with_reach_.load(std::memory_order_relaxed) != 0; }

    private:
        uint32_t reach_ = 0;
        static inline std::atomic<uint32_t> with_reach_{0};
    };

    // Every element looks up its tag, each of its classes and its id on every cascade, and the keys are
    // short names: a plain FNV-1a hash is cheaper there than the library's.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            uint64_t hash = 0xcbf29ce484222325;
            for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3;
            return static_cast<size_t>(hash);
        }
    };
    using Index = std::unordered_map<std::string, Selectors, NameHash, std::equal_to<>>;
    // Keyed by class names of any case.
    struct FoldedNameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            uint64_t hash = 0xcbf29ce484222325;
            for (const char c : name)
                hash = (hash ^ static_cast<unsigned char>(to_ascii_lower(c))) * 0x100000001b3;
            return static_cast<size_t>(hash);
        }
    };
    struct FoldedEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const { return equals_ignore_case(a, b); }
    };
    using FoldedIndex = std::unordered_map<std::string, Selectors, FoldedNameHash, FoldedEqual>;

    // Files the selector under the classes that its compounds left of the subject name.
    void index_names_above(const ObjectPtr<H5CssSelector>& selector);

    static SelectorSpan lookup(const Index& index, std::string_view key);

    KeyframesByName keyframes_;
    Index tag_index_;
    Selectors universal_selectors_;  // every element asks for them: no look-up
    Index class_index_;
    Index id_index_;
    Selectors other_selectors_;
    Selectors all_selectors_;
    FoldedIndex classes_above_;
    Selectors class_attribute_above_;
    bool tests_more_above_ = false;
    AncestorFilter names_under_classes_;
    bool tells_siblings_apart_ = false;
    SiblingReach sibling_reach_;
};

template <typename Each>
void H5StyleSheet::for_each_filing(const H5CssSelector& selector, Each&& each) {
    bool filed = false;
    if (selector.right.tag == "*") {
        each(Filing::Universal, std::string_view());
        filed = true;
    } else if (!selector.right.tag.empty()) {
        each(Filing::Tag, std::string_view(selector.right.tag));
        filed = true;
    }
    for (const H5CssAttributeSelector& condition : selector.right.conditions) {
        if (condition.name_atom == atoms::kClass) {
            each(Filing::Class, std::string_view(condition.value));
            filed = true;
        }
        if (condition.name_atom == atoms::kId) {
            each(Filing::Id, std::string_view(condition.value));
            filed = true;
        }
    }
    if (!filed) each(Filing::Other, std::string_view());
}

}  // namespace orvane
