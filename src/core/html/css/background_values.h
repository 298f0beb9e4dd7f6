// The values that place a background image or cut up a border image.
#pragma once

#include <span>
#include <string_view>

#include "common/public/geometry.h"
#include "core/html/css/H5CssLength.h"

namespace orvane {

struct H5CssBackgroundPosition {
    H5CssLength x;
    H5CssLength y;

    // Side keywords become percentages, and an axis that is left out is centred. No text gives 0% 0%.
    static H5CssBackgroundPosition from_string(std::string_view text);
    // The same, from the words of the value; only the first two count.
    static H5CssBackgroundPosition from_tokens(std::span<const std::string_view> tokens);
    static constexpr H5CssBackgroundPosition interpolate(const H5CssBackgroundPosition& from,
                                                         const H5CssBackgroundPosition& to, float t) {
        return {H5CssLength::interpolate(from.x, to.x, t), H5CssLength::interpolate(from.y, to.y, t)};
    }

    friend constexpr bool operator==(const H5CssBackgroundPosition&,
                                     const H5CssBackgroundPosition&) = default;
};

struct H5CssBackgroundSize {
    // What `keyword` means in the two lengths.
    enum Keyword : uint8_t { kAuto, kCover, kContain };

    H5CssLength width = css_length_auto;
    H5CssLength height = css_length_auto;

    static H5CssBackgroundSize from_string(std::string_view text);
    static constexpr H5CssBackgroundSize interpolate(const H5CssBackgroundSize& from,
                                                     const H5CssBackgroundSize& to, float t) {
        return {H5CssLength::interpolate(from.width, to.width, t),
                H5CssLength::interpolate(from.height, to.height, t)};
    }

    friend constexpr bool operator==(const H5CssBackgroundSize&, const H5CssBackgroundSize&) = default;
};

struct H5CssBorderImageSlice {
    EdgesOf<H5CssLength> edges{css_length_zero, css_length_zero, css_length_zero, css_length_zero};

    // One to four lengths, spread over the sides as in "margin".
    static H5CssBorderImageSlice from_string(std::string_view text);
};

struct H5CssBorderImagePosition {
    RectOf<H5CssLength> region{css_length_zero, css_length_zero, css_length_zero, css_length_zero};

    // x, y, width and height. A lone length is both x and y; whatever else is left out is 0px.
    static H5CssBorderImagePosition from_string(std::string_view text);
};

}  // namespace orvane
