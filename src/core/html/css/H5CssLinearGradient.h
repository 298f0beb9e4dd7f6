// A parsed linear-gradient() value; H5StyleSheet::parse_linear_gradient makes it.
#pragma once

#include <vector>

#include "core/html/css/css_values.h"

namespace orvane {

struct H5CssColorStop {
    WebColor color;
    H5CssLength position;
};

struct H5CssLinearGradient {
    H5CssAngle angle;
    std::vector<H5CssColorStop> stops;  // in text order
};

}  // namespace orvane
