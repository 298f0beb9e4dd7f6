/*
 * Turns the text of a length into a number with a unit, or into a position in the caller's keyword
 * list. The list is searched before any number is read. Otherwise the leading run of digits, signs
 * and points is split from the unit, so "1.5em" becomes 1.5 with Em.
 */
#include "core/html/css/H5CssLength.h"

#include "common/public/number_util.h"
#include "core/html/css/keywords.h"

namespace orvane {

namespace {

// There is no exponent notation: in "1e3px" the unit is "e3px".
std::string_view number_part(std::string_view text) {
    return text.substr(0, text.find_first_not_of("0123456789+-."));
}

bool has_digit(std::string_view number) {
    return number.find_first_of("0123456789") != number.npos;
}

}  // namespace

H5CssLength H5CssLength::fromString(std::string_view text, std::string_view keywords, int default_keyword) {
    if (text.starts_with("calc")) return from_keyword(0);
    if (const int keyword = value_index(text, keywords); keyword >= 0) return from_keyword(keyword);

    const std::string_view number = number_part(text);
    // A lone sign or point counts as no number, so "-x" gives the default keyword rather than 0
    // px.
    if (!has_digit(number)) return from_keyword(default_keyword);
    return {static_cast<float>(parse_double(number)),
            parse_keyword(text.substr(number.size()), kCssUnitNames, CssUnit::Px)};
}

bool H5CssLength::is_number_without_digits(std::string_view text) {
    const std::string_view number = number_part(text);
    return !number.empty() && !has_digit(number);
}

}  // namespace orvane
