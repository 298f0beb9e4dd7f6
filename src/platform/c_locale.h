// Formatted printing that ignores the locale which the host has set.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "platform/compiler.h"

namespace orvane {

// The standard vsnprintf, in the "C" locale.
OV_PRINTF(3, 0) int vformat_c_locale(char* buffer, size_t size, const char* format, va_list arguments);

// The standard vsnprintf, for fields of any width.
OV_PRINTF(3, 0) int vformat(char* buffer, size_t size, const char* format, va_list arguments);

}  // namespace orvane

// vformat, for the script engine's C code.
extern "C" int ov_vformat(char* buffer, size_t size, const char* format, va_list arguments);
