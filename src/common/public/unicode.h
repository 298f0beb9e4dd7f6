// Character properties, from the script engine's Unicode tables.
#pragma once

namespace orvane {

// The code point right behind each range of the Arabic script counts as inside.
bool is_arabic(char32_t code_point);
bool is_cased(char32_t code_point);

}  // namespace orvane
