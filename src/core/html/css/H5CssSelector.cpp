/*
 * Reads selector text into a chain of compounds and derives from the chain what the cascade and
 * the matcher need. H5CssSelector::parse cuts the text into compounds and combinators and consumes
 * them from the end, so its first link holds the subject. Each compound goes through a
 * CompoundReader, which eats its text from the left and calls itself for the argument of :not().
 * calc_specificity and find_ancestor_names walk the finished chain, so they have to run after
 * parse.
 */
#include "core/html/css/H5CssSelector.h"

#include <algorithm>

#include "common/public/number_util.h"
#include "core/html/css/css_text.h"
#include "core/html/css/keywords.h"

namespace orvane {
namespace {

constexpr std::string_view kConditionStarts = ".#[:";
constexpr std::string_view kWhiteSpace = " \t\n\r\f";
constexpr std::string_view kCombinatorCharacters = " \t\n\r\f>+~";

// In the order of PseudoClass.
constexpr std::string_view kPseudoClassNames =
    "only-child;only-of-type;first-child;first-of-type;last-child;last-of-type;"
    "nth-child;nth-of-type;nth-last-child;nth-last-of-type;not;lang";

// Reading and matching both recurse into the argument of :not().
constexpr int kMaxNegationDepth = 16;

struct AttributeOperator {
    std::string_view text;
    SelectorCondition condition;
};

// No operator here is a prefix of another, so the order of the entries does not affect which one
// is found.
constexpr AttributeOperator kAttributeOperators[] = {
    {"=", SelectorCondition::Equal},       {"~=", SelectorCondition::Contains},
    {"*=", SelectorCondition::Contains},   {"|=", SelectorCondition::StartsWith},
    {"^=", SelectorCondition::StartsWith}, {"$=", SelectorCondition::EndsWith},
};

// Reads one compound selector from left to right.
class CompoundReader {
public:
    CompoundReader(std::string_view text, int negation_depth)
        : rest_(text), negation_depth_(negation_depth) {}

    // After the tag, the rest is empty or begins with one of kConditionStarts. Each pass therefore
    // eats at least that character, which is what ends the loop.
    H5CssElementSelector read() {
        H5CssElementSelector compound;
        compound.tag = to_lower(take_until(kConditionStarts));
        while (!rest_.empty()) {
            compound.conditions.push_back(read_condition());
            // Drops what a condition left behind, such as the "]" after a quoted attribute value,
            // so that the next condition begins at its own first character.
            take_until(kConditionStarts);
        }
        return compound;
    }

private:
    std::string_view take(size_t count) {
        const std::string_view taken = rest_.substr(0, count);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    // Without a character of `set` in the rest, find_first_of gives npos and everything left is
    // taken.
    std::string_view take_until(std::string_view set) { return take(rest_.find_first_of(set)); }

    bool skip(std::string_view prefix) { return rest_.starts_with(prefix) && !take(prefix.size()).empty(); }

    H5CssAttributeSelector read_condition() {
        if (skip("#")) return read_named(atoms::kId);
        if (skip(".")) {
            H5CssAttributeSelector condition = read_named(atoms::kClass);
            split_string(condition.value, condition.class_names, " ");
            return condition;
        }
        // Has to be tested before the single colon, which would otherwise match the first half of
        // "::" and leave a name that begins with a colon.
        if (skip("::")) {
            return {.condition = SelectorCondition::PseudoElement,
                    .name = "pseudo-el",
                    .name_atom = atoms::kPseudoEl,
                    .value = to_lower(take_until(kConditionStarts))};
        }
        if (skip(":")) return read_pseudo();
        skip("[");
        return read_attribute();
    }

    // The value keeps its case, unlike tags, pseudo names and attribute names, which are put in
    // lower case.
    H5CssAttributeSelector read_named(Atom attribute) {
        return {.condition = SelectorCondition::Equal,
                .name = std::string(attribute.view()),
                .name_atom = attribute,
                .attribute = attribute,
                .value = std::string(take_until(kConditionStarts))};
    }

    // For "nth-child(2n+1).a" the bracket opens at 9 and closes at 14. The first 15 characters
    // become the value, "2n+1" is the argument, and ".a" stays for the next condition. When the
    // bracket is not closed, the whole rest becomes the value and the argument is empty.
    H5CssAttributeSelector read_pseudo() {
        const size_t name_end = rest_.find_first_of(".#[:(");
        const bool has_argument = name_end != rest_.npos && rest_[name_end] == '(';
        const size_t close = has_argument ? find_matching_bracket(rest_, name_end, '(', ')') : rest_.npos;
        const bool closed = close != rest_.npos;

        H5CssAttributeSelector condition{.name = "pseudo"};
        condition.value = to_lower(take(closed ? close + 1 : has_argument ? rest_.npos : name_end));
        // A view into condition.value, as is the argument cut from it below: the value must not
        // change before the argument has been read.
        const std::string_view text = condition.value;
        // The one-colon spelling is a pseudo-element too, but it keeps the name "pseudo" and gets
        // no name_atom.
        if (text == "before" || text == "after") {
            condition.condition = SelectorCondition::PseudoElement;
            return condition;
        }
        condition.condition = SelectorCondition::PseudoClass;
        const std::string_view name = has_argument ? trimmed(text.substr(0, name_end)) : text;
        // A name outside the list, such as "hover", becomes State.
        condition.pseudo_class = parse_keyword(name, kPseudoClassNames, PseudoClass::State);
        read_pseudo_argument(condition, closed ? css_text::slice(text, name_end + 1, close) : "");
        return condition;
    }

    void read_pseudo_argument(H5CssAttributeSelector& condition, std::string_view argument) const {
        switch (condition.pseudo_class) {
            case PseudoClass::FirstChild:
            case PseudoClass::FirstOfType:
            case PseudoClass::LastChild:
            // With a = 0 and b = 1 the formula holds for position 1 alone, so these kinds can be
            // handled as Nth kinds.
            case PseudoClass::LastOfType: condition.nth = {0, 1}; break;
            case PseudoClass::NthChild:
            case PseudoClass::NthOfType:
            case PseudoClass::NthLastChild:
            case PseudoClass::NthLastOfType: condition.nth = parse_nth_formula(argument); break;
            case PseudoClass::Lang: condition.language = trimmed(argument); break;
            case PseudoClass::Not:
                // The outermost compound is read at depth 0, so 16 nested :not() are read and a
                // 17th becomes Never instead of recursing further.
                if (negation_depth_ < kMaxNegationDepth) {
                    condition.negated = std::make_shared<H5CssElementSelector>(
                        CompoundReader(argument, negation_depth_ + 1).read());
                } else {
                    condition.pseudo_class = PseudoClass::Never;
                }
                break;
            default: break;
        }
    }

    H5CssAttributeSelector read_attribute() {
        H5CssAttributeSelector condition{.name = to_lower(trimmed(take_until("]~=|$*^")))};
        condition.attribute = Atom(condition.name);
        // "[href]" ends here with the condition still at its default, Exists.
        if (rest_.empty() || skip("]")) return condition;
        condition.condition = read_operator();
        condition.value = read_attribute_value();
        return condition;
    }

    SelectorCondition read_operator() {
        for (const AttributeOperator& known : kAttributeOperators) {
            if (skip(known.text)) return known.condition;
        }
        // A character that begins no known operator is dropped, so "[a~b]" tests only that the
        // attribute exists, although "b" is still stored as its value.
        take(1);
        return SelectorCondition::Exists;
    }

    std::string_view read_attribute_value() {
        take(rest_.find_first_not_of(" \t"));
        const bool quoted = rest_.starts_with('"') || rest_.starts_with('\'');
        // The inner take(1) removes the opening quote and returns it as the set to stop at. The
        // value thus ends at the same kind of quote and may contain the other kind or a "]".
        const std::string_view value = quoted ? take_until(take(1)) : trimmed(take_until("]"));
        // Removes the closing quote, or the "]" after an unquoted value.
        take(1);
        return value;
    }

    std::string_view rest_;
    int negation_depth_;
};

bool is_combinator_token(std::string_view token) {
    return token.size() == 1 && contains(kCombinatorCharacters, token.front());
}

// Removes the combinator at the end of `tokens`, and the white space before it. White space of any kind is
// a descendant combinator, and gives way to any other combinator beside it.
Combinator take_last_combinator(css_text::Tokens& tokens) {
    std::string_view combinator = " ";
    for (; !tokens.empty() && is_combinator_token(tokens.back()); tokens.pop_back()) {
        // The tokens are visited from the right, and the first one that is not white space is
        // kept. For "a > b", with "b" already removed, the tokens " ", ">" and " " together give
        // ">".
        if (combinator == " " && !contains(kWhiteSpace, tokens.back().front())) combinator = tokens.back();
    }
    while (!tokens.empty() && trimmed(tokens.back(), kWhiteSpace).empty()) tokens.pop_back();
    return parse_keyword(combinator, " ;>;+;~", Combinator::Descendant);
}

}  // namespace

// Expects lower case. The number before "n" becomes a and what follows becomes b: "2n+1" gives {2,
// 1}, "-n+3" gives {-1, 3}, which holds for positions 3, 2 and 1, and "5" gives {0, 5}.
NthFormula parse_nth_formula(std::string_view text) {
    if (text == "odd") return {2, 1};
    if (text == "even") return {2, 0};

    NthFormula formula;
    std::string number;
    for (char c : text) {
        if (c == 'n') {
            // A bare "n" or "+n" means a step of 1 and "-n" a step of -1; there are no digits to
            // parse in these.
            formula.a = number.empty() || number == "+" ? 1 : number == "-" ? -1 : parse_int(number);
            number.clear();
        } else if (c != ' ') {
            number += c;
        }
    }
    formula.b = parse_int(number);
    return formula;
}

H5CssElementSelector H5CssSelector::parse_compound(std::string_view text) {
    return CompoundReader(text, 0).read();
}

bool H5CssSelector::parse(std::string_view text) {
    css_text::Tokens tokens;
    // The combinator characters come back as tokens of their own, while those inside brackets do
    // not split, so ":not(a > b)" stays in one piece.
    split_string(text, tokens, {}, kCombinatorCharacters, "([");
    // Empty text, or text that ends in white space, is refused before anything in this selector
    // has changed.
    if (tokens.empty() || trimmed(tokens.back(), kWhiteSpace).empty()) return false;

    // For "ul > li.a" the first link gets "li.a" and Child, and its `left` is a new link that
    // holds "ul".
    H5CssSelector* link = this;
    for (int count = 1;; ++count) {
        link->right = parse_compound(trimmed(tokens.back(), kWhiteSpace));
        tokens.pop_back();
        link->combinator = take_last_combinator(tokens);
        // Parsing into a selector that was used before must not leave the old chain attached.
        link->left = nullptr;
        if (tokens.empty()) return true;
        // Reached only while tokens remain, so a selector of exactly kMaxCompounds compounds still
        // succeeds.
        if (count == kMaxCompounds) {
            // Queries match with what a failed parse leaves, and half a selector would match too much.
            link->right.conditions.push_back(
                {.condition = SelectorCondition::PseudoClass, .pseudo_class = PseudoClass::Never});
            return false;
        }
        link->left = make_object<H5CssSelector>();
        link = link->left.get();
    }
}

// "#a .b.c li:hover" gives 1 id, 3 classes and 1 tag. The counts are reset first, so a repeated
// call gives the same result. The argument of :not() is not looked into: the condition counts as
// one class, whatever it holds.
void H5CssSelector::calc_specificity() {
    specificity = {};
    for (const H5CssSelector* link = this; link; link = link->left.get()) {
        if (!link->right.tag.empty() && link->right.tag != "*") ++specificity.tags;
        for (const H5CssAttributeSelector& condition : link->right.conditions) {
            // The test is on name_atom because "[id=x]" has the same `name` but must count as an
            // attribute, among the classes.
            if (condition.name_atom == atoms::kId) {
                ++specificity.ids;
            } else if (condition.name_atom == atoms::kClass) {
                specificity.classes += static_cast<uint32_t>(condition.class_names.size());
            } else {
                ++specificity.classes;
            }
        }
    }
}

// In "ul.m > li + a b" the names "a", "ul" and "m" are added. "li" is skipped as a sibling of "a",
// yet the walk goes on past it, since the parent of "li" is also the parent of "a".
void H5CssSelector::find_ancestor_names() {
    ancestor_names = {};
    // Every compound stands for the subject, an ancestor of it, or a sibling of either, whose ancestors are
    // the subject's too: so a compound to the left of a descendant or child combinator is an ancestor of the
    // subject, and one to the left of a sibling combinator need not be.
    for (const H5CssSelector* link = this; link->left; link = link->left.get()) {
        if (link->combinator != Combinator::Descendant && link->combinator != Combinator::Child) continue;
        const H5CssElementSelector& compound = link->left->right;
        if (!compound.tag.empty() && compound.tag != "*") {
            ancestor_names.add(ancestor_name_key(AncestorNameKind::Tag, compound.tag));
        }
        for (const H5CssAttributeSelector& condition : compound.conditions) {
            // Only names that an ancestor must have may be added. A :not() is passed over here
            // because its names are ones the element must lack, and "[class=x]" is passed over
            // below because it has no name_atom.
            if (condition.condition != SelectorCondition::Equal) continue;
            if (condition.name_atom == atoms::kClass) {
                for (const std::string& name : condition.class_names) {
                    ancestor_names.add(ancestor_name_key(AncestorNameKind::Class, name));
                }
            } else if (condition.name_atom == atoms::kId) {
                ancestor_names.add(ancestor_name_key(AncestorNameKind::Id, condition.value));
            }
        }
    }
}

}  // namespace orvane
