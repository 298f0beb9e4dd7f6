/*
 * Turns the text of background positions, background sizes and border image values into lengths. A
 * reader cuts its text into words, has H5CssLength read them, with a keyword list where keywords
 * are allowed, and fills in what was left out. Words beyond those a value can use are ignored, and
 * empty text gives a default.
 */
#include "core/html/css/background_values.h"

#include <vector>

#include "common/public/string_util.h"

namespace orvane {
namespace {

// The order matters: a word's index picks its percentage in read_background_coordinate, so center
// must stay third here and in the vertical list.
constexpr std::string_view kHorizontalPositions = "left;right;center";
constexpr std::string_view kVerticalPositions = "top;bottom;center";
// In the order of H5CssBackgroundSize::Keyword.
constexpr std::string_view kBackgroundSizes = "auto;cover;contain";

std::vector<std::string_view> background_tokens(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> tokens;
    split_string(text, tokens, separators);
    return tokens;
}

// A word that is not in `keywords` counts as the first of them.
H5CssLength read_background_coordinate(std::string_view token, std::string_view keywords) {
    constexpr float kPercentOfKeyword[] = {0, 100, 50};
    const H5CssLength length = H5CssLength::fromString(token, keywords);
    return length.is_keyword ? H5CssLength::percent(kPercentOfKeyword[length.keyword]) : length;
}

std::vector<H5CssLength> read_border_image_lengths(std::string_view text) {
    std::vector<H5CssLength> lengths;
    for (std::string_view token : background_tokens(text, " "))
        lengths.push_back(H5CssLength::fromString(token));
    // The callers read the first element unchecked, so the list must not be empty.
    if (lengths.empty()) lengths.push_back(css_length_zero);
    return lengths;
}

}  // namespace

H5CssBackgroundPosition H5CssBackgroundPosition::from_string(std::string_view text) {
    return from_tokens(background_tokens(text, " \t"));
}

H5CssBackgroundPosition H5CssBackgroundPosition::from_tokens(std::span<const std::string_view> tokens) {
    if (tokens.empty()) return {H5CssLength::percent(0), H5CssLength::percent(0)};

    std::string_view horizontal = tokens[0];
    std::string_view vertical = tokens.size() > 1 ? tokens[1] : "center";
    const auto is_side = [](std::string_view token) { return token == "left" || token == "right"; };
    // The words may come in either order: "top" becomes center top, 50% 0%, and "10px left"
    // becomes left 10px.
    if (horizontal == "top" || horizontal == "bottom" || (is_side(vertical) && !is_side(horizontal))) {
        std::swap(horizontal, vertical);
    }
    return {read_background_coordinate(horizontal, kHorizontalPositions),
            read_background_coordinate(vertical, kVerticalPositions)};
}

H5CssBackgroundSize H5CssBackgroundSize::from_string(std::string_view text) {
    const auto tokens = background_tokens(text, " \t");
    H5CssBackgroundSize size;
    if (!tokens.empty()) size.width = H5CssLength::fromString(tokens[0], kBackgroundSizes);
    if (tokens.size() > 1) size.height = H5CssLength::fromString(tokens[1], kBackgroundSizes);
    return size;
}

H5CssBorderImageSlice H5CssBorderImageSlice::from_string(std::string_view text) {
    const auto lengths = read_border_image_lengths(text);
    EdgesOf<H5CssLength> slices;
    slices.top = lengths[0];
    // Left copies right, so right must be set first: "10px 20px" gives 10px to top and bottom,
    // 20px to right and left.
    slices.right = lengths.size() > 1 ? lengths[1] : slices.top;
    slices.bottom = lengths.size() > 2 ? lengths[2] : slices.top;
    slices.left = lengths.size() > 3 ? lengths[3] : slices.right;
    return {slices};
}

H5CssBorderImagePosition H5CssBorderImagePosition::from_string(std::string_view text) {
    auto lengths = read_border_image_lengths(text);
    // Must come before the resize, which would otherwise make y 0px: "5px" gives 5px 5px 0px 0px.
    if (lengths.size() == 1) lengths.push_back(lengths.front());
    lengths.resize(4, css_length_zero);
    return {{lengths[0], lengths[1], lengths[2], lengths[3]}};
}

}  // namespace orvane
