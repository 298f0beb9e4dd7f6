// The value of every length-like CSS property: a number with a unit, or a keyword from a list that the
// property chooses. The document turns lengths into pixels.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

inline constexpr std::string_view kCssUnitNames =
    "none;%;in;cm;mm;em;rem;ex;pt;pc;px;dpi;dpcm;vw;vh;vmin;vmax";

// In the order of kCssUnitNames.
enum class CssUnit : uint8_t {
    None,
    Percent,
    In,
    Cm,
    Mm,
    Em,
    Rem,
    Ex,
    Pt,
    Pc,
    Px,
    Dpi,
    Dpcm,
    Vw,
    Vh,
    Vmin,
    Vmax
};

struct H5CssLength {
    float value = 0;               // 0 in a keyword
    CssUnit unit = CssUnit::None;  // None in a keyword
    bool is_keyword = false;
    uint8_t keyword = 0;  // position in the property's keyword list; 0 in a number
    // Fills the last byte, so that a length has no padding: styles compare and hash lengths by their bytes,
    // and a padding byte would carry whatever the stack held where a length was made.
    uint8_t unused = 0;

    constexpr H5CssLength() = default;
    constexpr H5CssLength(float number, CssUnit number_unit) : value(number), unit(number_unit) {}

    static constexpr H5CssLength px(float number) { return {number, CssUnit::Px}; }
    static constexpr H5CssLength percent(float number) { return {number, CssUnit::Percent}; }
    static constexpr H5CssLength from_keyword(int index) {
        H5CssLength length;
        length.is_keyword = true;
        length.keyword = static_cast<uint8_t>(index);
        return length;
    }

    // Never fails. A name in `keywords` gives that keyword, "calc..." gives keyword 0, and other text that
    // does not begin with a number gives `default_keyword`. A missing or unknown unit is px.
    static H5CssLength fromString(std::string_view text, std::string_view keywords = {},
                                  int default_keyword = 0);
    // Text that begins with signs or points but holds no digit before its unit, as "-webkit-fill-available"
    // does. It is no length, and a length property that is given it keeps what it had.
    static bool is_number_without_digits(std::string_view text);

    // Mixes the numbers only: the unit is that of `from`, and a keyword `from` stays as it is.
    static constexpr H5CssLength interpolate(const H5CssLength& from, const H5CssLength& to, float t) {
        return from.is_keyword ? from : H5CssLength(from.value * (1 - t) + to.value * t, from.unit);
    }

    constexpr bool has_units() const { return unit != CssUnit::None; }
    constexpr bool is_percent() const { return !is_keyword && unit == CssUnit::Percent; }

    // A percentage of `base`, 0 for a keyword, and the bare number for any other unit.
    constexpr float resolve(float base) const {
        if (is_keyword) return 0;
        return is_percent() ? static_cast<float>(double{value} * base / 100) : value;
    }

    friend constexpr bool operator==(const H5CssLength& a, const H5CssLength& b) {
        if (a.is_keyword != b.is_keyword) return false;
        return a.is_keyword ? a.keyword == b.keyword : a.value == b.value && a.unit == b.unit;
    }
};

inline constexpr std::string_view kBorderWidthKeywords = "thin;medium;thick";

inline constexpr H5CssLength css_length_auto = H5CssLength::from_keyword(0);
inline constexpr H5CssLength css_length_none = H5CssLength::from_keyword(0);
inline constexpr H5CssLength css_length_medium = H5CssLength::from_keyword(1);  // of kBorderWidthKeywords
inline constexpr H5CssLength css_length_zero = H5CssLength::px(0);

}  // namespace orvane
