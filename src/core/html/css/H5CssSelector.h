// Parsed selectors. Everything that matching needs is worked out here, once, so that the matcher reads no
// text.
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/css/H5MediaQuery.h"
#include "core/html/css/H5Style.h"
#include "core/html/css/ancestor_filter.h"

namespace orvane {

struct H5CssElementSelector;

enum class SelectorCondition : uint8_t {
    Exists,         // [a]
    Equal,          // [a=v], .class, #id
    Contains,       // [a*=v], and [a~=v] too
    StartsWith,     // [a^=v], and [a|=v] too
    EndsWith,       // [a$=v]
    PseudoClass,    // :name, :name(argument)
    PseudoElement,  // ::name, :before, :after
};

enum class PseudoClass : uint8_t {
    OnlyChild,
    OnlyOfType,
    FirstChild,
    FirstOfType,
    LastChild,
    LastOfType,
    NthChild,
    NthOfType,
    NthLastChild,
    NthLastOfType,
    Not,
    Lang,
    State,  // any other name: a dynamic state such as hover, named by the condition's whole `value`
    Never,  // stands for what was too long or too deeply nested to be read
};

// The positions a*n + b, counted from 1.
struct NthFormula {
    int32_t a = 0;
    int32_t b = 0;

    constexpr bool matches(int64_t position) const {
        const int64_t distance = position - b;
        return a == 0 ? distance == 0 : distance % a == 0 && distance / a >= 0;
    }

    friend constexpr bool operator==(const NthFormula&, const NthFormula&) = default;
};

NthFormula parse_nth_formula(std::string_view text);

// One condition of a compound selector.
struct H5CssAttributeSelector {
    SelectorCondition condition = SelectorCondition::Exists;
    // "class", "id", the name in brackets, "pseudo" after one colon or "pseudo-el" after two.
    std::string name;
    // Set only for .class, #id and ::name; it tells those from [class=...], [id=...] and :before.
    Atom name_atom;
    // The attribute to look up: `name` interned, for all but the pseudo conditions.
    Atom attribute;
    std::string value;
    std::vector<std::string> class_names;  // of a .class condition

    // Of a PseudoClass condition:
    PseudoClass pseudo_class = PseudoClass::State;
    NthFormula nth;        // the Nth, First and Last kinds; matches nothing when the argument is unusable
    std::string language;  // Lang
    std::shared_ptr<const H5CssElementSelector> negated;  // Not
};

// A compound selector, such as a.menu[href]:hover.
struct H5CssElementSelector {
    std::string tag;  // in lower case; may be empty or "*"
    std::vector<H5CssAttributeSelector> conditions;
};

enum class Combinator : uint8_t { Descendant, Child, AdjacentSibling, GeneralSibling };

struct Specificity {
    uint32_t ids = 0;
    uint32_t classes = 0;  // attribute and pseudo conditions count too
    uint32_t tags = 0;

    friend constexpr auto operator<=>(const Specificity&, const Specificity&) = default;
};

// A selector is a chain that runs from its right-most compound to the left.
class H5CssSelector final : public ReferrenceObject<0> {
public:
    // Matching recurses along the chain, so longer selectors are refused.
    static constexpr int kMaxCompounds = 128;

    // Reads one selector, without commas. On failure what was read so far stays.
    bool parse(std::string_view text);
    // Accepts any text.
    static H5CssElementSelector parse_compound(std::string_view text);

    void calc_specificity();
    // Fills `ancestor_names` from the compounds that must match elements above the subject.
    void find_ancestor_names();

    // False under a media condition that does not hold.
    bool media_applies() const { return !media || media->applies(); }

    H5CssElementSelector right;
    ObjectPtr<H5CssSelector> left;
    Combinator combinator = Combinator::Descendant;  // between `left` and `right`

    // The rest is set only in the first link of a selector that belongs to a style sheet.
    Specificity specificity;
    uint32_t order = 0;  // position in the sheet
    AncestorNames ancestor_names;
    ObjectPtr<H5Style> style;
    ObjectPtr<H5MediaQueryList> media;
};

}  // namespace orvane
