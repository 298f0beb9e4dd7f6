// The value of "background-image" or "border-image-source". The engine draws no gradient itself: it turns one
// into a data: address, which the host rasterises, so gradients and URLs take the same road.
#pragma once

#include <string>
#include <string_view>

#include "common/public/geometry.h"
#include "core/html/css/H5CssLinearGradient.h"

namespace orvane {

class H5CssImageSource {
public:
    // Reads url(...) or linear-gradient(...); any other text names no image.
    static H5CssImageSource from_string(std::string_view text);

    // What to ask the image loader for; empty when there is no image. Gradient stops that are given as
    // lengths become percentages of the gradient line across `box`.
    std::string address(Size box) const;
    // A gradient's image has no size of its own, whatever size of texture the host makes for it.
    static bool is_gradient_address(std::string_view address) { return address.starts_with(kGradientPrefix); }

    static constexpr std::string_view kGradientPrefix = "data:image/linear-gradient,";

private:
    std::string url_;
    H5CssLinearGradient gradient_;
};

}  // namespace orvane
