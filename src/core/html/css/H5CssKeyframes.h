// The record of one @keyframes or @animationclip rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/html/css/H5Style.h"
#include "core/html/css/css_values.h"

namespace orvane {

struct H5CssKeyframe {
    H5CssNumber<float> offset;  // 0 for "from", 1 for "to"
    H5Style style;
};

struct H5CssKeyframes {
    std::string name;
    std::vector<H5CssKeyframe> keyframes;  // in text order; offsets may repeat

    // `text` is what follows the at-keyword.
    static H5CssKeyframes parse(std::string_view text, CssBaseUrl baseurl);

    // The declarations of the frames with from <= offset <= to, combined in text order.
    H5Style merge_range(float from, float to) const;
};

}  // namespace orvane
