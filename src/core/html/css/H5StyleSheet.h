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

    static SelectorSpan lookup(const Index& index, std::string_view key);

    KeyframesByName keyframes_;
    Index tag_index_;
    Selectors universal_selectors_;  // every element asks for them: no look-up
    Index class_index_;
    Index id_index_;
    Selectors other_selectors_;
    Selectors all_selectors_;
    bool tells_siblings_apart_ = false;
    SiblingReach sibling_reach_;
};

}  // namespace orvane
