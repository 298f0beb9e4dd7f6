// Myanmar text for hosts whose fonts use the Zawgyi encoding.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// Rewrites Unicode Myanmar text, which lies wholly in the Basic Multilingual Plane, as Zawgyi.
std::u32string convert_myanmar_run(std::u32string_view text);

}  // namespace orvane
