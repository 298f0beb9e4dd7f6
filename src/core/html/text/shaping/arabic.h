// Arabic shaping for hosts that draw each code point as it stands.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The presentation form of each letter by its neighbours, still in logical order. A lam directly followed by
// an alef becomes one ligature; with a mark between them they stay two letters.
std::u32string shape_arabic_run(std::u32string_view text);

}  // namespace orvane
