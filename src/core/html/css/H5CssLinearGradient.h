// A parsed linear-gradient() value; H5StyleSheet::parse_linear_gradient makes it.
#pragma once

#include <vector>

#include "common/public/geometry.h"
#include "core/html/css/css_values.h"

namespace orvane {

struct H5CssColorStop {
    WebColor color;
    H5CssLength position;
};

struct H5CssLinearGradient {
    H5CssAngle angle;
    // Towards a corner ("to top right"), -1 or 1 on each axis with y growing downwards, and 0 0 otherwise.
    // The angle of such a gradient depends on the box; `angle` holds that of a square.
    Point corner;
    std::vector<H5CssColorStop> stops;  // in text order
};

}  // namespace orvane
