/*
 * Turns colour text into a WebColor, tests whether a token is a colour, and blends two colours.
 * WebColor::parse chooses by shape: a leading "#" goes to the hex digits, a "(" to the colour
 * functions, and other text to a search in the table of names. Only an unknown name gives no
 * value; hex text of the wrong length and an unknown function give web_color_zero.
 */
#include "core/html/css/WebColor.h"

#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

struct NamedColor {
    std::string_view name;
    uint32_t argb;
};

constexpr NamedColor kNamedColors[] = {
#include "core/html/css/named_colors.inc"
};
// The binary search below needs this order. The check compares the names as written while the
// search ignores case, and the two orders agree as long as the table is in lower case.
static_assert(std::ranges::is_sorted(kNamedColors, {}, &NamedColor::name));

std::optional<WebColor> named_color_value(std::string_view name) {
    const auto precedes = [](const NamedColor& row, std::string_view text) {
        return std::lexicographical_compare(
            row.name.begin(), row.name.end(), text.begin(), text.end(),
            [](char a, char b) { return to_ascii_lower(a) < to_ascii_lower(b); });
    };
    const NamedColor* row =
        std::lower_bound(std::begin(kNamedColors), std::end(kNamedColors), name, precedes);
    // lower_bound finds the place where the name would stand, so for an unknown name the row is
    // merely a neighbour.
    if (row == std::end(kNamedColors) || !equals_ignore_case(row->name, name)) return std::nullopt;
    return WebColor::from_argb(row->argb);
}

uint8_t parse_color_byte(std::string_view text, int base) {
    // Clamping before the cast makes 300 end as 255; the cast alone would give 44.
    return static_cast<uint8_t>(std::clamp(parse_int(text, nullptr, base), 0, 255));
}

// A channel of rgb(): a whole number, or a percentage of 255.
uint8_t parse_channel(std::string_view text) {
    if (!text.ends_with('%')) return parse_color_byte(text, 10);
    // "50%" gives 127.5, rounded to 128. The finite test comes first because a clamp lets a NaN
    // through.
    const float share = parse_float(text);
    return std::isfinite(share)
               ? static_cast<uint8_t>(std::lround(std::clamp(share, 0.0f, 100.0f) * 255 / 100))
               : 0;
}

// Channels outside [0, 1] wrap around.
uint8_t channel_byte(float fraction) {
    return static_cast<uint8_t>(truncate_to_int(fraction * 255));
}

uint8_t parse_alpha(std::string_view text) {
    // The clamp keeps an alpha of 2 at 255, where channel_byte alone would wrap it to 254.
    return channel_byte(std::clamp(parse_float(text), 0.0f, 1.0f));
}

WebColor parse_hex_color(std::string_view digits) {
    // A short form repeats each digit: "f80" reads as ff, 88 and 00.
    const auto doubled = [&](size_t index) {
        const char pair[] = {digits[index], digits[index]};
        return parse_color_byte({pair, 2}, 16);
    };
    const auto byte = [&](size_t index) { return parse_color_byte(digits.substr(index * 2, 2), 16); };
    switch (digits.size()) {
        case 3: return {doubled(0), doubled(1), doubled(2)};
        case 4: return {doubled(0), doubled(1), doubled(2), doubled(3)};
        case 6: return {byte(0), byte(1), byte(2)};
        case 8: return {byte(0), byte(1), byte(2), byte(3)};
        default: return web_color_zero;
    }
}

// `hue` counts whole turns. A negative hue gives grey.
WebColor hsl_to_rgb(float hue, float saturation, float lightness) {
    const auto color = [](float r, float g, float b) {
        return WebColor(channel_byte(r), channel_byte(g), channel_byte(b));
    };
    // The largest channel; `low` is the smallest, and the third lies between them. A hue of 30
    // degrees at full saturation and lightness 0.5 gives high 1, low 0 and position 0.5, so
    // sextant 0 yields 255, 127, 0.
    const float high =
        lightness <= 0.5f ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    // Also guards the division by `high` below. Black ends here with a high of 0 and takes the
    // grey return.
    if (high > 0) {
        const float low = 2 * lightness - high;
        // Whole turns drop out: a hue of 1.25 counts as 0.25, which is position 1.5, halfway
        // through sextant 1.
        const float position = static_cast<float>(std::fmod(hue, 1.0f) * 6.0);
        const int sextant = truncate_to_int(position);
        const float shift = (high - low) / high * high * (position - static_cast<float>(sextant));
        const float rising = low + shift;
        const float falling = high - shift;
        switch (sextant) {
            case 0: return color(high, rising, low);
            case 1: return color(falling, high, low);
            case 2: return color(low, high, rising);
            case 3: return color(low, falling, high);
            case 4: return color(rising, low, high);
            case 5: return color(high, low, falling);
            default: break;
        }
    }
    return color(lightness, lightness, lightness);
}

WebColor parse_color_function(std::string_view name, const css_text::Tokens& arguments) {
    const bool three = arguments.size() == 3;
    const bool four = arguments.size() == 4;
    WebColor color;
    if ((name == "rgb" && three) || (name == "rgba" && (three || four))) {
        color = {parse_channel(arguments[0]), parse_channel(arguments[1]), parse_channel(arguments[2])};
    } else if ((name == "hsl" && three) || (name == "hsla" && four)) {
        color = hsl_to_rgb(static_cast<float>(parse_double(arguments[0]) / 360),
                           parse_float_or_percent(arguments[1]), parse_float_or_percent(arguments[2]));
    } else {
        return web_color_zero;
    }
    // Only rgba and hsla get this far with four arguments.
    if (four) color.alpha = parse_alpha(arguments[3]);
    return color;
}

}  // namespace

std::optional<WebColor> WebColor::parse(std::string_view text) {
    if (text.starts_with('#')) return parse_hex_color(text.substr(1));
    const size_t open = text.find('(');
    if (open == text.npos) return named_color_value(text);
    const std::string_view arguments = css_text::slice(text, open + 1, text.rfind(')'));
    return parse_color_function(text.substr(0, open), css_text::split_quoted(arguments, ", \t"));
}

bool WebColor::is_color(std::string_view text) {
    // Looks at the beginning of a hex or rgb text, not at its digits or arguments.
    return text.starts_with('#') || equals_ignore_case(text.substr(0, 3), "rgb") || named_color_value(text);
}

WebColor WebColor::interpolate(WebColor from, WebColor to, float t) {
    // Each share is truncated on its own.
    const auto mix = [t](float a, float b) {
        // From 10 to 15 at 0.5 this gives 5 + 7 = 12. The sum is made in 64 bits so that two large
        // shares cannot overflow an int.
        return static_cast<uint8_t>(int64_t{truncate_to_int(a * (1 - t))} + truncate_to_int(b * t));
    };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue),
            mix(from.alpha, to.alpha)};
}

}  // namespace orvane
