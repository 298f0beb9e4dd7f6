// The value of "text-shadow": one shadow, offset by whole pixels.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/html/css/WebColor.h"

namespace orvane {

struct TextShadow {
    int16_t x = 0;
    int16_t y = 0;
    float blur = 0;
    WebColor color;

    // Reads "x y", "x y colour" or "x y blur colour"; the colour may also come first. Units are ignored.
    // Any other text gives the empty shadow.
    static TextShadow from_string(std::string_view text);
    static TextShadow interpolate(const TextShadow& from, const TextShadow& to, float t);

    bool is_visible() const { return x != 0 || y != 0 || blur > 0 || blur < 0; }

    friend constexpr bool operator==(const TextShadow&, const TextShadow&) = default;
};

}  // namespace orvane
