// The C library here bears fields of any width.
#include <cstdio>

#include "platform/c_locale.h"

namespace orvane {

int vformat(char* buffer, size_t size, const char* format, va_list arguments) {
    return std::vsnprintf(buffer, size, format, arguments);
}

}  // namespace orvane

extern "C" int ov_vformat(char* buffer, size_t size, const char* format, va_list arguments) {
    return orvane::vformat(buffer, size, format, arguments);
}
