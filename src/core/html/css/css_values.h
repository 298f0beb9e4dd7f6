// Small CSS value types and their text readers. No reader fails: unusable text gives the default.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "common/public/number_util.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/WebColor.h"

namespace orvane {

// One step below the float nearest to pi. All CSS angle arithmetic uses it.
inline constexpr float kCssPi = 3.1415925f;

// T is float or short.
template <typename T>
struct H5CssNumber {
    T value = 0;

    // The leading number of the text; a short keeps the low 16 bits of the leading integer.
    static H5CssNumber from_string(std::string_view text);

    // A short truncates each of the two shares on its own.
    static constexpr H5CssNumber interpolate(H5CssNumber from, H5CssNumber to, float t) {
        if constexpr (std::is_integral_v<T>) {
            return {static_cast<T>(int64_t{truncate_to_int(from.value * (1 - t))} +
                                   truncate_to_int(to.value * t))};
        } else {
            return {from.value * (1 - t) + to.value * t};
        }
    }

    friend constexpr auto operator<=>(const H5CssNumber&, const H5CssNumber&) = default;
};

template <>
H5CssNumber<float> H5CssNumber<float>::from_string(std::string_view text);
template <>
H5CssNumber<short> H5CssNumber<short>::from_string(std::string_view text);

// "from" is 0, "to" is 1 and a percentage its fraction; anything else is 0.
H5CssNumber<float> parse_keyframe_offset(std::string_view text);

struct H5CssAngle {
    float value = 0;  // radians

    // A number in deg, grad, rad or turn; 0 without one of these units.
    static H5CssAngle from_string(std::string_view text);
};

bool is_angle_text(std::string_view text);

struct H5CssPosition {
    enum Keyword : uint8_t { Relative, Absolute, Fixed };
    static constexpr std::string_view kKeywords = "relative;absolute;fixed";

    Keyword value;

    constexpr H5CssPosition(Keyword keyword = Relative) : value(keyword) {}
    static H5CssPosition from_string(std::string_view text);
    static constexpr H5CssPosition interpolate(H5CssPosition from, H5CssPosition to, float t) {
        return t < 0.5f ? from : to;
    }

    friend constexpr bool operator==(const H5CssPosition&, const H5CssPosition&) = default;
};

struct H5CssVisibility {
    enum Keyword : uint8_t { Inherit, Visible, Hidden, Collapse };
    static constexpr std::string_view kKeywords = "inherit;visible;hidden;collapse";

    Keyword value;

    constexpr H5CssVisibility(Keyword keyword = Visible) : value(keyword) {}
    static H5CssVisibility from_string(std::string_view text);
    static constexpr H5CssVisibility interpolate(H5CssVisibility from, H5CssVisibility to, float t) {
        return t < 0.5f ? from : to;
    }

    friend constexpr bool operator==(const H5CssVisibility&, const H5CssVisibility&) = default;
};

struct H5CssBoxShadow {
    bool inset = false;
    H5CssLength offset_x;
    H5CssLength offset_y;
    H5CssLength blur;
    H5CssLength spread;
    WebColor color;

    // Reads one shadow. With fewer than two or more than four lengths, as in a list of shadows, all four
    // are 0px.
    static H5CssBoxShadow from_string(std::string_view text);
    // Inset throughout when either end is.
    static H5CssBoxShadow interpolate(const H5CssBoxShadow& from, const H5CssBoxShadow& to, float t);

    friend constexpr bool operator==(const H5CssBoxShadow&, const H5CssBoxShadow&) = default;
};

struct TextStroke {
    float width = 0;
    WebColor color;

    // A width and a colour; the default unless both are given.
    static TextStroke from_string(std::string_view text);
    static TextStroke interpolate(const TextStroke& from, const TextStroke& to, float t);

    friend constexpr bool operator==(const TextStroke&, const TextStroke&) = default;
};

}  // namespace orvane
