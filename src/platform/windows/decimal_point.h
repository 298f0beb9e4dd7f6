// Numbers printed with a '.' whatever the host's locale, which is process-wide here and stays untouched.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/compiler.h"

namespace orvane::windows {

// vsnprintf, with the decimal point of the "C" locale in every floating-point field.
OV_PRINTF(3, 0) int format_with_c_point(char* buffer, size_t size, const char* format, va_list arguments);

}  // namespace orvane::windows
