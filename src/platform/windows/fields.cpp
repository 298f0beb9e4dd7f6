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
#include "platform/windows/directives.h"

namespace orvane {
namespace {

using windows::Argument;
using windows::Directive;
using windows::is_integer;

// Fields up to this many characters are left to the C library.
constexpr long long kNarrowField = 4096;

// Whether some integer field may be wider than the C library can bear.
bool has_wide_field(std::string_view format) {
    for (size_t at = format.find('%'); at != format.npos; at = format.find('%', at + 1)) {
        if (format.substr(at, 2) == "%%") {
            ++at;
            continue;
        }
        const std::optional<Directive> directive = windows::read_directive(format, at);
        if (!directive || !is_integer(directive->type)) continue;
        if (directive->width_argument || directive->precision_argument ||
            directive->width.value_or(0) > kNarrowField || directive->precision.value_or(0) > kNarrowField)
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

// One integer, formatted with "ll".
void append_integer(std::string& text, const Directive& directive, const std::string& format,
                    const Argument& value) {
    if (directive.type == 'd' || directive.type == 'i') {
        append_formatted(text, format.c_str(), value.integer);
    } else {
        append_formatted(text, format.c_str(), value.unsigned_integer);
    }
}

// An integer directive whose field is padded here: the C library formats it without width and, when that is
// wide too, without precision.
void append_wide_integer(std::string& text, const Directive& directive, const Argument& value) {
    const bool left = directive.flags.find('-') != std::string_view::npos || directive.width.value_or(0) < 0;
    const long long width = directive.width ? std::llabs(*directive.width) : 0;
    const std::optional<long long> precision =
        directive.precision && *directive.precision >= 0 ? directive.precision : std::nullopt;
    const bool wide_precision = precision && *precision > kNarrowField;

    std::string format = "%";
    for (char flag : directive.flags) {
        if (flag != '-' && flag != '0') format += flag;
    }
    if (precision && !wide_precision) format += "." + std::to_string(*precision);
    format += "ll";
    format += directive.type;
    std::string field;
    append_integer(field, directive, format, value);

    // Sign, then "0x" or "0X", then digits.
    size_t digits = field.find_first_not_of("+- ");
    if (digits == std::string::npos) digits = field.size();
    if (directive.flags.find('#') != std::string_view::npos &&
        (directive.type == 'x' || directive.type == 'X') && field.compare(digits, 1, "0") == 0 &&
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
    } else if (directive.flags.find('0') != std::string_view::npos && !precision) {
        field.insert(digits, static_cast<size_t>(room), '0');
        text += field;
    } else {
        text.append(static_cast<size_t>(room), ' ');
        text += field;
    }
}

// Any other directive, with the numbers of '*' written into it.
void append_directive(std::string& text, const Directive& directive, const Argument& value) {
    std::string format = "%";
    format += directive.flags;
    if (directive.width) format += std::to_string(*directive.width);
    if (directive.precision && *directive.precision >= 0)
        format += "." + std::to_string(*directive.precision);
    if (is_integer(directive.type)) {
        format += "ll";
        format += directive.type;
        append_integer(text, directive, format, value);
        return;
    }
    format += directive.length;
    format += directive.type;
    if (directive.type == 'c' || directive.type == 'C') {
        append_formatted(text, format.c_str(), static_cast<int>(value.integer));
    } else if (!windows::is_floating(directive.type)) {
        append_formatted(text, format.c_str(), value.pointer);
    } else if (directive.size == windows::Size::LongDouble) {
        append_formatted(text, format.c_str(), value.long_floating);
    } else {
        append_formatted(text, format.c_str(), value.floating);
    }
}

// Returns false for a directive that it cannot read.
bool format_apart(std::string& text, std::string_view format, va_list& arguments) {
    return windows::for_each_directive(
        format, [&text](std::string_view plain) { text += plain; },
        [&text, &arguments](Directive& directive) {
            const Argument value = windows::take_arguments(directive, arguments);
            const bool wide =
                is_integer(directive.type) && (std::llabs(directive.width.value_or(0)) > kNarrowField ||
                                               directive.precision.value_or(0) > kNarrowField);
            if (wide) {
                append_wide_integer(text, directive, value);
            } else {
                append_directive(text, directive, value);
            }
            return true;
        });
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
