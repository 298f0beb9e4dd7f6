// Text at the boundary of the system's UTF-16 calls.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf.h"

namespace orvane::windows {

inline std::wstring to_wide(std::string_view utf8) {
    const std::u16string wide = utf8_to_wide(utf8);
    return {wide.begin(), wide.end()};
}

inline std::string from_wide(std::wstring_view wide) {
    return wide_to_utf8(std::u16string(wide.begin(), wide.end()));
}

// The system's text for an error code, without its line break.
std::string error_text(unsigned long code);

}  // namespace orvane::windows
