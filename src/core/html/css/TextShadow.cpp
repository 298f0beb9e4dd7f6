/*
 * Reads the text of a shadow into a TextShadow and blends two shadows for a given share. The text
 * is first brought into a form that can be cut at blanks; the number of tokens then decides which
 * parts are present.
 */
#include "core/html/css/TextShadow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/css_values.h"

namespace orvane {
namespace {

// The text with blanks as its only separator, and none inside a colour function.
std::string normalise_shadow_text(std::string_view text) {
    std::string result(text);
    std::ranges::replace(result, '\t', ' ');
    const size_t open = result.find('(');
    const size_t close = result.find(')');
    // Blanks inside the parentheses would cut the colour apart, so "rgb(1, 2, 3)" becomes
    // "rgb(1,2,3)". Without a closing parenthesis after the opening one the text is left alone.
    if (open < close && close != std::string::npos) {
        const auto end = result.begin() + static_cast<ptrdiff_t>(close);
        result.erase(std::remove(result.begin() + static_cast<ptrdiff_t>(open), end, ' '), end);
    }
    return result;
}

bool starts_like_shadow_offset(std::string_view token) {
    return is_number_text(token.substr(0, 1));
}

int16_t blend_shadow_offset(int16_t from, int16_t to, float t) {
    return H5CssNumber<short>::interpolate({from}, {to}, t).value;
}

}  // namespace

TextShadow TextShadow::from_string(std::string_view text) {
    const std::string normalised = normalise_shadow_text(text);
    std::vector<std::string_view> tokens;
    split_string(normalised, tokens, " ", {}, {});

    TextShadow shadow;
    if (tokens.size() < 2 || tokens.size() > 4) return shadow;
    // Moves a leading colour to the end, so "red 1px 2px" is read as "1px 2px red".
    if (!starts_like_shadow_offset(tokens.front()))
        std::rotate(tokens.begin(), tokens.begin() + 1, tokens.end());

    shadow.x = static_cast<int16_t>(parse_int(tokens[0]));
    shadow.y = static_cast<int16_t>(parse_int(tokens[1]));
    // With three tokens the last is the colour, so a blur is read only from four.
    if (tokens.size() == 4) shadow.blur = parse_float_or_percent(tokens[2]);
    if (tokens.size() > 2) shadow.color = WebColor::from_string(tokens.back());
    return shadow;
}

TextShadow TextShadow::interpolate(const TextShadow& from, const TextShadow& to, float t) {
    return {blend_shadow_offset(from.x, to.x, t), blend_shadow_offset(from.y, to.y, t),
            from.blur * (1 - t) + to.blur * t, WebColor::interpolate(from.color, to.color, t)};
}

}  // namespace orvane
