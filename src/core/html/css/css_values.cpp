/*
 * Reads small CSS values from text and blends shadows and strokes between two ends. Angles go
 * through one table of units, keywords through a name list in the order of their enum, and shadows
 * through css_text::split_shadow before each part is read by its own type.
 */
#include "core/html/css/css_values.h"

#include "common/public/number_util.h"
#include "core/html/css/css_text.h"
#include "core/html/css/keywords.h"

namespace orvane {
namespace {

struct AngleUnit {
    std::string_view name;
    // How many of the unit make half a turn, which is pi radians.
    double half_turn;
};

// "grad" stands before "rad", which it ends in.
constexpr AngleUnit kAngleUnits[] = {{"deg", 180}, {"grad", 200}, {"rad", kCssPi}, {"turn", 0.5}};

const AngleUnit* find_angle_unit(std::string_view text) {
    for (const AngleUnit& unit : kAngleUnits) {
        // The first match wins: "100grad" also ends in "rad" and would count as 100 radians if
        // that entry came first.
        if (css_text::has_unit(text, unit.name)) return &unit;
    }
    return nullptr;
}

}  // namespace

template <>
H5CssNumber<float> H5CssNumber<float>::from_string(std::string_view text) {
    return {parse_float(text)};
}

template <>
H5CssNumber<short> H5CssNumber<short>::from_string(std::string_view text) {
    return {static_cast<short>(parse_int(text))};
}

H5CssNumber<float> parse_keyframe_offset(std::string_view text) {
    // The sign is cut off before the number is read: "25%" becomes 25 / 100 = 0.25.
    if (text.ends_with('%')) return {parse_float_or_percent(text.substr(0, text.size() - 1)) / 100};
    return {equals_ignore_case(text, "to") ? 1.0f : 0.0f};
}

H5CssAngle H5CssAngle::from_string(std::string_view text) {
    const AngleUnit* unit = find_angle_unit(text);
    // "90deg" is 90 / 180 * pi, about 1.57, and "0.25turn" is 0.25 / 0.5 * pi, the same angle.
    return {unit ? static_cast<float>(parse_double(text) / unit->half_turn * kCssPi) : 0.0f};
}

bool is_angle_text(std::string_view text) {
    return find_angle_unit(text) != nullptr;
}

H5CssPosition H5CssPosition::from_string(std::string_view text) {
    return parse_keyword(text, kKeywords, Relative);
}

H5CssVisibility H5CssVisibility::from_string(std::string_view text) {
    return parse_keyword(text, kKeywords, Visible);
}

H5CssBoxShadow H5CssBoxShadow::from_string(std::string_view text) {
    const css_text::ShadowTokens tokens = css_text::split_shadow(text);
    const auto length = [&](size_t index) {
        // split_shadow gives either no lengths or exactly four, so indexes 0 to 3 are in range.
        return tokens.lengths.empty() ? css_length_zero : H5CssLength::fromString(tokens.lengths[index]);
    };
    return {tokens.inset, length(0), length(1), length(2), length(3), WebColor::from_string(tokens.color)};
}

TextStroke TextStroke::from_string(std::string_view text) {
    const css_text::Tokens tokens = css_text::split_quoted(text, " ");
    // A lone width is not kept: the result is width 0 and opaque black.
    if (tokens.size() < 2) return {};
    return {parse_float(tokens[0]), WebColor::from_string(tokens[1])};
}

H5CssBoxShadow H5CssBoxShadow::interpolate(const H5CssBoxShadow& from, const H5CssBoxShadow& to, float t) {
    // This holds at t = 0 too, so an outer shadow that runs to an inset one is inset from the
    // start.
    return {.inset = from.inset || to.inset,
            .offset_x = H5CssLength::interpolate(from.offset_x, to.offset_x, t),
            .offset_y = H5CssLength::interpolate(from.offset_y, to.offset_y, t),
            .blur = H5CssLength::interpolate(from.blur, to.blur, t),
            .spread = H5CssLength::interpolate(from.spread, to.spread, t),
            .color = WebColor::interpolate(from.color, to.color, t)};
}

TextStroke TextStroke::interpolate(const TextStroke& from, const TextStroke& to, float t) {
    // From 2 to 4 at t = 0.25 the width is 1.5 + 1 = 2.5.
    return {from.width * (1 - t) + to.width * t, WebColor::interpolate(from.color, to.color, t)};
}

}  // namespace orvane
