#include "platform/windows/decimal_point.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/c_locale.h"
#include "platform/windows/directives.h"

namespace orvane::windows {
namespace {

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Appends one directive, formatted with the arguments that it takes from the front of `arguments`.
bool append_field(std::string& text, const std::string& directive, va_list arguments) {
    char small[256];
    va_list copy;
    va_copy(copy, arguments);
    const int length = vformat(small, sizeof small, directive.c_str(), copy);
    va_end(copy);
    if (length < 0) return false;
    if (static_cast<size_t>(length) < sizeof small) {
        text.append(small, static_cast<size_t>(length));
        return true;
    }
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(length) + 1);
    va_copy(copy, arguments);
    const int written =
        vformat(text.data() + start, static_cast<size_t>(length) + 1, directive.c_str(), copy);
    va_end(copy);
    text.resize(start + static_cast<size_t>(length));
    return written == length;
}
#pragma GCC diagnostic pop

// Formats directive by directive, putting '.' for the locale's point in the floating-point ones. False for a
// format that cannot be taken apart: positional arguments, %n or an unknown conversion.
bool format_fields(std::string& text, std::string_view format, const std::string& point, va_list& arguments) {
    return for_each_directive(
        format, [&text](std::string_view plain) { text += plain; },
        [&](Directive& directive) {
            const size_t field_start = text.size();
            const std::string own_format(format.substr(directive.start, directive.end - directive.start));
            if (!append_field(text, own_format, arguments)) return false;
            if (is_floating(directive.type)) {
                const size_t at = text.find(point, field_start);
                if (at != text.npos) text.replace(at, point.size(), ".");
            }
            take_arguments(directive, arguments);
            return true;
        });
}

}  // namespace

int format_with_c_point(char* buffer, size_t size, const char* format, va_list arguments) {
    // The host may set a locale at any time, for the whole process: it is read here, never set.
    const std::lconv* conventions = std::localeconv();
    const std::string point = conventions && conventions->decimal_point ? conventions->decimal_point : ".";
    if (point == "." || point.empty()) return vformat(buffer, size, format, arguments);

    std::string text;
    va_list copy;
    va_copy(copy, arguments);
    const bool taken_apart = format_fields(text, format, point, copy);
    va_end(copy);
    if (!taken_apart) return vformat(buffer, size, format, arguments);
    if (size > 0) {
        const size_t kept = std::min(size - 1, text.size());
        std::memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace orvane::windows
