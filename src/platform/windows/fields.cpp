// The C library here builds an integer's whole field, width and precision included, on the stack, so
// that a width of some millions overflows it. Formats with such fields are taken apart: each conversion is
// formatted on its own, and wide integer fields are padded here.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "platform/c_locale.h"

namespace orvane {
namespace {

// Fields up to this many characters are left to the C library.
constexpr long long kNarrowField = 4096;

struct Conversion {
    std::string flags;
    std::optional<long long> width;      // Negative from a '*' argument: left-justified.
    std::optional<long long> precision;  // Negative from a '*' argument: as if none were given.
    bool width_argument = false;
    bool precision_argument = false;
    std::string length;
    char type = 0;
    size_t end = 0;  // Just past the conversion character.
};

bool is_integer(char type) {
    return std::strchr("diouxX", type) != nullptr;
}

std::optional<long long> read_number(std::string_view format, size_t& at) {
    long long value = 0;
    const size_t start = at;
    for (; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (format[at] - '0'), INT32_MAX);
    return at > start ? std::optional(value) : std::nullopt;
}

// The conversion whose '%' is at `at`; none for "%%" or one this reader does not know.
std::optional<Conversion> read_conversion(std::string_view format, size_t at) {
    Conversion conversion;
    ++at;
    while (at < format.size() && std::strchr("-+ #0", format[at])) conversion.flags += format[at++];
    if (at < format.size() && format[at] == '*') {
        conversion.width_argument = true;
        ++at;
    } else {
        conversion.width = read_number(format, at);
    }
    if (at < format.size() && format[at] == '.') {
        ++at;
        if (at < format.size() && format[at] == '*') {
            conversion.precision_argument = true;
            ++at;
        } else {
            conversion.precision = read_number(format, at).value_or(0);
        }
    }
    for (std::string_view length : {"hh", "ll", "I64", "I32", "h", "l", "L", "j", "z", "t", "q", "I"}) {
        if (format.substr(at).starts_with(length)) {
            conversion.length = length;
            at += length.size();
            break;
        }
    }
    if (at >= format.size() || !std::strchr("diouxXcspfFeEgGaA", format[at])) return std::nullopt;
    conversion.type = format[at];
    conversion.end = at + 1;
    return conversion;
}

// Whether some integer field may be wider than the C library can bear.
bool has_wide_field(std::string_view format) {
    for (size_t at = format.find('%'); at != format.npos; at = format.find('%', at + 1)) {
        if (format.substr(at, 2) == "%%") {
            ++at;
            continue;
        }
        const std::optional<Conversion> conversion = read_conversion(format, at);
        if (!conversion) continue;
        if (!is_integer(conversion->type)) continue;
        if (conversion->width_argument || conversion->precision_argument ||
            conversion->width.value_or(0) > kNarrowField || conversion->precision.value_or(0) > kNarrowField)
            return true;
    }
    return false;
}

// The formats are built above from what was read.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
template <typename... Value>
void append_formatted(std::string& text, const char* format, Value... value) {
    const int length = std::snprintf(nullptr, 0, format, value...);
    if (length <= 0) return;
    const size_t start = text.size();
    text.resize(start + static_cast<size_t>(length) + 1);
    std::snprintf(&text[start], static_cast<size_t>(length) + 1, format, value...);
    text.resize(start + static_cast<size_t>(length));
}
#pragma GCC diagnostic pop

// One integer, read as its length asks and formatted with "ll".
void append_integer(std::string& text, const Conversion& conversion, const std::string& format,
                    va_list& arguments) {
    const bool is_signed = conversion.type == 'd' || conversion.type == 'i';
    const std::string& length = conversion.length;
    long long value = 0;
    unsigned long long unsigned_value = 0;
    if (length == "ll" || length == "q" || length == "I64" || length == "j") {
        value = va_arg(arguments, long long);
        unsigned_value = static_cast<unsigned long long>(value);
    } else if (length == "z" || length == "t" || length == "I") {
        value = va_arg(arguments, ptrdiff_t);
        unsigned_value = is_signed ? static_cast<unsigned long long>(value) : static_cast<size_t>(value);
    } else if (length == "l") {
        value = va_arg(arguments, long);
        unsigned_value = static_cast<unsigned long>(value);
    } else {
        const int promoted = va_arg(arguments, int);
        value = length == "hh"  ? static_cast<signed char>(promoted)
                : length == "h" ? static_cast<short>(promoted)
                                : promoted;
        unsigned_value = length == "hh"  ? static_cast<unsigned char>(promoted)
                         : length == "h" ? static_cast<unsigned short>(promoted)
                                         : static_cast<unsigned>(promoted);
    }
    if (is_signed) {
        append_formatted(text, format.c_str(), value);
    } else {
        append_formatted(text, format.c_str(), unsigned_value);
    }
}

// An integer conversion whose field is padded here: the C library formats it without width and, when that is
// wide too, without precision.
void append_wide_integer(std::string& text, const Conversion& conversion, va_list& arguments) {
    const bool left = conversion.flags.find('-') != std::string::npos || conversion.width.value_or(0) < 0;
    const long long width = conversion.width ? std::llabs(*conversion.width) : 0;
    const std::optional<long long> precision =
        conversion.precision && *conversion.precision >= 0 ? conversion.precision : std::nullopt;
    const bool wide_precision = precision && *precision > kNarrowField;

    std::string format = "%";
    for (char flag : conversion.flags) {
        if (flag != '-' && flag != '0') format += flag;
    }
    if (precision && !wide_precision) format += "." + std::to_string(*precision);
    format += "ll";
    format += conversion.type;
    std::string field;
    append_integer(field, conversion, format, arguments);

    // Sign, then "0x" or "0X", then digits.
    size_t digits = field.find_first_not_of("+- ");
    if (digits == std::string::npos) digits = field.size();
    if (conversion.flags.find('#') != std::string::npos &&
        (conversion.type == 'x' || conversion.type == 'X') && field.compare(digits, 1, "0") == 0 &&
        field.size() > digits + 1 && (field[digits + 1] == 'x' || field[digits + 1] == 'X'))
        digits += 2;
    const auto digit_count = static_cast<long long>(field.size() - digits);
    if (wide_precision && digit_count < *precision)
        field.insert(digits, static_cast<size_t>(*precision - digit_count), '0');

    const auto room = width - static_cast<long long>(field.size());
    if (room <= 0) {
        text += field;
    } else if (left) {
        text += field;
        text.append(static_cast<size_t>(room), ' ');
    } else if (conversion.flags.find('0') != std::string::npos && !precision) {
        field.insert(digits, static_cast<size_t>(room), '0');
        text += field;
    } else {
        text.append(static_cast<size_t>(room), ' ');
        text += field;
    }
}

// Any other conversion, with the numbers of '*' written into it.
void append_conversion(std::string& text, const Conversion& conversion, va_list& arguments) {
    std::string format = "%" + conversion.flags;
    if (conversion.width) format += std::to_string(*conversion.width);
    if (conversion.precision && *conversion.precision >= 0)
        format += "." + std::to_string(*conversion.precision);
    if (is_integer(conversion.type)) {
        format += "ll";
        format += conversion.type;
        append_integer(text, conversion, format, arguments);
        return;
    }
    format += conversion.length + conversion.type;
    switch (conversion.type) {
        case 'c': append_formatted(text, format.c_str(), va_arg(arguments, int)); break;
        case 's':
        case 'p': append_formatted(text, format.c_str(), va_arg(arguments, void*)); break;
        default:
            if (conversion.length == "L") {
                append_formatted(text, format.c_str(), va_arg(arguments, long double));
            } else {
                append_formatted(text, format.c_str(), va_arg(arguments, double));
            }
    }
}

// Returns false for a conversion that it cannot read.
bool format_apart(std::string& text, std::string_view format, va_list arguments) {
    size_t at = 0;
    while (at < format.size()) {
        const size_t percent = format.find('%', at);
        text.append(format.substr(at, percent - at));
        if (percent == format.npos) break;
        if (format.substr(percent, 2) == "%%") {
            text += '%';
            at = percent + 2;
            continue;
        }
        std::optional<Conversion> conversion = read_conversion(format, percent);
        if (!conversion) return false;
        if (conversion->width_argument) conversion->width = va_arg(arguments, int);
        if (conversion->precision_argument) conversion->precision = va_arg(arguments, int);
        const bool wide =
            is_integer(conversion->type) && (std::llabs(conversion->width.value_or(0)) > kNarrowField ||
                                             conversion->precision.value_or(0) > kNarrowField);
        if (wide) {
            append_wide_integer(text, *conversion, arguments);
        } else {
            append_conversion(text, *conversion, arguments);
        }
        at = conversion->end;
    }
    return true;
}

}  // namespace

int vformat(char* buffer, size_t size, const char* format, va_list arguments) {
    if (!has_wide_field(format)) return std::vsnprintf(buffer, size, format, arguments);
    std::string text;
    va_list copy;
    va_copy(copy, arguments);
    const bool formatted = format_apart(text, format, copy);
    va_end(copy);
    if (!formatted || text.size() > INT32_MAX) return -1;
    if (size > 0) {
        const size_t kept = std::min(text.size(), size - 1);
        std::memcpy(buffer, text.data(), kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(text.size());
}

}  // namespace orvane

extern "C" int ov_vformat(char* buffer, size_t size, const char* format, va_list arguments) {
    return orvane::vformat(buffer, size, format, arguments);
}
