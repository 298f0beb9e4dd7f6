#include "platform/windows/decimal_point.h"

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace orvane::windows {
namespace {

enum class Size { Plain, Char, Short, Long, LongLong, Max, SizeT, Difference, LongDouble };

// The length modifier at `p`, which is moved past it.
Size read_size(const char*& p) {
    const auto take = [&p](const char* text) {
        const size_t length = std::strlen(text);
        if (std::strncmp(p, text, length) != 0) return false;
        p += length;
        return true;
    };
    if (take("hh")) return Size::Char;
    if (take("h")) return Size::Short;
    if (take("ll") || take("I64") || take("q")) return Size::LongLong;
    if (take("l")) return Size::Long;
    if (take("L")) return Size::LongDouble;
    if (take("j")) return Size::Max;
    if (take("z")) return Size::SizeT;
    if (take("t")) return Size::Difference;
    if (take("I32")) return Size::Plain;
    if (take("I")) return Size::SizeT;
    return Size::Plain;
}

// Moves past one integer argument of the given size.
void skip_integer(Size size, va_list& arguments) {
    switch (size) {
        case Size::Long: va_arg(arguments, long); break;
        case Size::LongLong: va_arg(arguments, long long); break;
        case Size::Max: va_arg(arguments, intmax_t); break;
        case Size::SizeT: va_arg(arguments, size_t); break;
        case Size::Difference: va_arg(arguments, ptrdiff_t); break;
        default: va_arg(arguments, int); break;
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// Appends one directive, formatted with the arguments that it takes from the front of `arguments`.
bool append_field(std::string& text, const std::string& directive, va_list arguments) {
    char small[256];
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(small, sizeof small, directive.c_str(), copy);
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
        std::vsnprintf(text.data() + start, static_cast<size_t>(length) + 1, directive.c_str(), copy);
    va_end(copy);
    text.resize(start + static_cast<size_t>(length));
    return written == length;
}
#pragma GCC diagnostic pop

// Formats directive by directive, putting '.' for the locale's point in the floating-point ones. False for a
// format that cannot be taken apart: positional arguments, %n or an unknown conversion.
bool format_fields(std::string& text, const char* format, const std::string& point, va_list arguments) {
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* next = std::strchr(p, '%');
            const size_t length = next ? static_cast<size_t>(next - p) : std::strlen(p);
            text.append(p, length);
            p += length;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            text += '%';
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p)) ++p;
        int stars = 0;
        if (*p == '*') {
            ++stars;
            ++p;
        }
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '$') return false;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++stars;
                ++p;
            }
            while (*p >= '0' && *p <= '9') ++p;
        }
        const Size size = read_size(p);
        const char conversion = *p;
        if (!conversion || !std::strchr("diouxXcCsSpfFeEgGaA", conversion)) return false;
        ++p;
        const size_t field_start = text.size();
        if (!append_field(text, std::string(start, p), arguments)) return false;

        for (int i = 0; i < stars; ++i) va_arg(arguments, int);
        if (std::strchr("fFeEgGaA", conversion)) {
            const size_t at = text.find(point, field_start);
            if (at != text.npos) text.replace(at, point.size(), ".");
            if (size == Size::LongDouble) {
                va_arg(arguments, long double);
            } else {
                va_arg(arguments, double);
            }
        } else if (std::strchr("sSp", conversion)) {
            va_arg(arguments, void*);
        } else if (conversion == 'c' || conversion == 'C') {
            va_arg(arguments, int);
        } else {
            skip_integer(size, arguments);
        }
    }
    return true;
}

}  // namespace

int format_with_c_point(char* buffer, size_t size, const char* format, va_list arguments) {
    // The host may set a locale at any time, for the whole process: it is read here, never set.
    const std::lconv* conventions = std::localeconv();
    const std::string point = conventions && conventions->decimal_point ? conventions->decimal_point : ".";
    if (point == "." || point.empty()) return std::vsnprintf(buffer, size, format, arguments);

    std::string text;
    va_list copy;
    va_copy(copy, arguments);
    const bool taken_apart = format_fields(text, format, point, copy);
    va_end(copy);
    if (!taken_apart) return std::vsnprintf(buffer, size, format, arguments);
    if (size > 0) {
        const size_t kept = std::min(size - 1, text.size());
        std::memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace orvane::windows
