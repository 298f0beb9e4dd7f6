// The engine's colour value and its CSS parser.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orvane {

// Blue comes first in memory, but red comes first in draw records: convert by channel name.
// The default is opaque black.
struct WebColor {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 255;

    constexpr WebColor() = default;
    constexpr WebColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        : blue(b), green(g), red(r), alpha(a) {}

    // From and to 0xAARRGGBB.
    static constexpr WebColor from_argb(uint32_t argb) {
        return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb),
                static_cast<uint8_t>(argb >> 24)};
    }
    constexpr uint32_t argb() const {
        return uint32_t{alpha} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | uint32_t{blue};
    }

    // Reads #rgb, #rrggbb, #rrggbbaa, rgb(), rgba(), hsl(), hsla() and colour names. An unknown name or
    // empty text gives nothing; a malformed # or function form gives transparent black.
    static std::optional<WebColor> parse(std::string_view text);
    static WebColor from_string(std::string_view text, WebColor fallback) {
        return parse(text).value_or(fallback);
    }
    static WebColor from_string(std::string_view text) { return from_string(text, WebColor()); }

    // Tells the colour among the tokens of a shorthand: a name, "#..." or "rgb...", but not the hsl forms.
    static bool is_color(std::string_view text);

    static WebColor interpolate(WebColor from, WebColor to, float t);

    friend constexpr bool operator==(const WebColor&, const WebColor&) = default;
};

inline constexpr WebColor web_color_zero{0, 0, 0, 0};

}  // namespace orvane
