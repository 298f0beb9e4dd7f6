/*
 * Holds either a URL or a parsed linear gradient and gives the address to load for it. Whether the
 * gradient has stops decides which one is used, and a gradient's address is built anew for the box
 * passed in.
 */
#include "core/html/css/H5CssImageSource.h"

#include <cmath>

#include "common/public/string_util.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/image_values.h"

namespace orvane {
namespace {

// 0 while the box has no size.
float gradient_percent_per_pixel(float angle, Size box) {
    // Stops given as lengths then all land at 0 percent.
    if (box.width == 0 || box.height == 0) return 0;
    // The length of the gradient line in pixels: at 90 degrees in a box of 200 by 100 it is 200,
    // so one pixel is 0.5 percent.
    const float line = std::abs(std::cos(angle) * box.height) + std::abs(std::sin(angle) * box.width);
    return line == 0 ? 0 : 100 / line;
}

// A gradient towards a corner runs at right angles to the diagonal that joins the other two corners.
float gradient_angle(const H5CssLinearGradient& gradient, Size box) {
    if (gradient.corner == Point{} || box.width <= 0 || box.height <= 0) return gradient.angle.value;
    // Angles run clockwise from straight up. Corner (1, 1) in a box of 200 by 100 gives atan2(100,
    // -200), about 153 degrees; a square gives 135.
    const float angle = std::atan2(gradient.corner.x * box.height, -gradient.corner.y * box.width);
    return angle < 0 ? angle + 2 * kCssPi : angle;
}

}  // namespace

H5CssImageSource H5CssImageSource::from_string(std::string_view text) {
    H5CssImageSource source;
    if (text.starts_with("url")) {
        // A list of layers gives its first, as it gives a gradient's.
        const std::optional<ImageFunction> first = find_image_function(text);
        source.url_ =
            H5StyleSheet::parse_css_url(first && first->text.starts_with("url") ? first->text : text);
    } else if (text.starts_with("linear-gradient")) {
        H5StyleSheet::parse_linear_gradient(text, source.gradient_);
    }
    return source;
}

std::string H5CssImageSource::address(Size box) const {
    if (gradient_.stops.empty()) return url_;

    // The angle comes first, because the length of the line depends on it.
    const float angle = gradient_angle(gradient_, box);
    const float scale = gradient_percent_per_pixel(angle, box);
    std::vector<std::string> colors;
    std::vector<std::string> positions;
    for (const auto& [color, position] : gradient_.stops) {
        colors.push_back(string_format("%02x%02x%02x%02x", color.red, color.green, color.blue, color.alpha));
        // Percentages pass unchanged; a stop at 50 pixels on a line of 200 becomes 25.
        positions.push_back(
            string_format("%g", position.is_percent() ? position.value : position.value * scale));
    }
    return std::string(kGradientPrefix) + string_format("%g,[%s],[%s]", angle / kCssPi * 180,
                                                        join_string(colors, ",").c_str(),
                                                        join_string(positions, ",").c_str());
}

}  // namespace orvane
