// The settings of "display-transition" that a layout node carries. The property is accepted in style sheets
// but moves nothing: the engine never sets this record.
#pragma once

#include "core/html/css/H5CssTimingFunction.h"

namespace orvane {

struct H5CssDisplayTransition {
    bool set = false;
    float rate = 0;
    H5CssTimingFunction timing;
    double start = 0;  // seconds on the engine's monotonic clock

    constexpr bool is_set() const { return set; }
};

}  // namespace orvane
