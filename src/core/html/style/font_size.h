// From a "font-size" value to pixels.
#pragma once

#include <string_view>

#include "core/html/css/H5CssLength.h"

namespace orvane {

class H5Document;

inline constexpr std::string_view kFontSizeKeywords =
    "xx-small;x-small;small;medium;large;x-large;xx-large;smaller;larger";

// Keywords refer to the host's `default_size`, even "smaller" and "larger", which both give just that.
int resolve_font_size(H5CssLength size, int parent_size, int default_size, const H5Document& document);

}  // namespace orvane
