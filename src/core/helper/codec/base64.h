// Base64 with the standard alphabet of RFC 4648.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

// Never fails: it skips white space and stops at '=' or at any other foreign character.
std::vector<uint8_t> base64_decode(std::string_view text);
// Padded, without line breaks.
std::string base64_encode(std::string_view bytes);

}  // namespace orvane
