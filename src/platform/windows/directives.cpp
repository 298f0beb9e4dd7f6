/*
 * Parses the directives of a printf format and takes their values from a va_list. Parsing touches
 * no arguments: it records what the directive will need, and taking then reads exactly those
 * types. Directives must be taken in the order of the format and from the same list, since each
 * read moves it on and one wrong type would misplace all that follow.
 */
#include "platform/windows/directives.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace orvane::windows {
namespace {

// Longer modifiers come before those that they begin with.
constexpr struct {
    std::string_view text;
    Size size;
} kLengths[] = {
    {"hh", Size::Char},   {"ll", Size::LongLong}, {"I64", Size::LongLong}, {"I32", Size::Plain},
    {"h", Size::Short},   {"l", Size::Long},      {"L", Size::LongDouble}, {"j", Size::LongLong},
    {"z", Size::Pointer}, {"t", Size::Pointer},   {"q", Size::LongLong},   {"I", Size::Pointer},
};
// "j" is read as long long, and "z" and "t" share one read as ptrdiff_t, which holds only while
// these sizes agree.
static_assert(sizeof(intmax_t) == sizeof(long long) && sizeof(ptrdiff_t) == sizeof(size_t));

// Moves `at` past the digits and gives nothing when there are none, so that a missing number
// differs from 0.
std::optional<long long> read_number(std::string_view format, size_t& at) {
    long long value = 0;
    const size_t start = at;
    // The cap is applied at each digit, so the product never overflows: "99999999999" gives
    // 2147483647, with all its digits passed over.
    for (; at < format.size() && format[at] >= '0' && format[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (format[at] - '0'), INT32_MAX);
    return at > start ? std::optional(value) : std::nullopt;
}

// strchr also finds the set's own terminator, so a zero character has to be ruled out first.
bool is_one_of(const char* set, char character) {
    return character != 0 && std::strchr(set, character) != nullptr;
}

// An integer of the given size; those narrower than int come promoted to it.
Argument take_integer(Size size, va_list& arguments) {
    Argument value;
    switch (size) {
        case Size::LongLong:
            value.integer = va_arg(arguments, long long);
            value.unsigned_integer = static_cast<unsigned long long>(value.integer);
            break;
        case Size::Pointer:
            value.integer = va_arg(arguments, ptrdiff_t);
            value.unsigned_integer = static_cast<size_t>(value.integer);
            break;
        case Size::Long:
            value.integer = va_arg(arguments, long);
            value.unsigned_integer = static_cast<unsigned long>(value.integer);
            break;
        case Size::Char: {
            // The variable argument is an int, and is cut to the size only after it is read: 200
            // gives -56 signed and 200 unsigned.
            const int promoted = va_arg(arguments, int);
            value.integer = static_cast<signed char>(promoted);
            value.unsigned_integer = static_cast<unsigned char>(promoted);
            break;
        }
        case Size::Short: {
            const int promoted = va_arg(arguments, int);
            value.integer = static_cast<short>(promoted);
            value.unsigned_integer = static_cast<unsigned short>(promoted);
            break;
        }
        default:
            value.integer = va_arg(arguments, int);
            // The step through unsigned keeps the value to its own size: -1 gives 4294967295,
            // where a direct conversion would fill all 64 bits.
            value.unsigned_integer = static_cast<unsigned>(value.integer);
    }
    return value;
}

}  // namespace

bool is_integer(char type) {
    return is_one_of("diouxX", type);
}

bool is_floating(char type) {
    return is_one_of("fFeEgGaA", type);
}

// `at` must be inside the format, at the '%'. "%-08.3lld" gives flags "-0", width 8, precision 3,
// length "ll" and type 'd'. The position never passes the format's end, so a format cut short
// gives nothing.
std::optional<Directive> read_directive(std::string_view format, size_t at) {
    Directive directive;
    directive.start = at++;
    const size_t flags = at;
    while (at < format.size() && is_one_of("-+ #0'", format[at])) ++at;
    directive.flags = format.substr(flags, at - flags);
    // Digits after a '*' are passed over, as the C library here does.
    if (at < format.size() && format[at] == '*') {
        directive.width_argument = true;
        read_number(format, ++at);
    } else {
        directive.width = read_number(format, at);
    }
    if (at < format.size() && format[at] == '.') {
        ++at;
        if (at < format.size() && format[at] == '*') {
            directive.precision_argument = true;
            read_number(format, ++at);
        } else {
            // A '.' without digits means a precision of 0, which is not the same as no precision.
            directive.precision = read_number(format, at).value_or(0);
        }
    }
    // The first match wins. Were "l" tried before "ll", the second 'l' of "%lld" would be taken
    // for the conversion and refused.
    for (const auto& length : kLengths) {
        if (format.substr(at).starts_with(length.text)) {
            directive.length = length.text;
            directive.size = length.size;
            at += length.text.size();
            break;
        }
    }
    // Positional arguments end here as well: in "%1$d" the 1 is read as a width, and '$' is no
    // conversion.
    if (at >= format.size() || !is_one_of("diouxXcCsSpfFeEgGaA", format[at])) return std::nullopt;
    directive.type = format[at];
    directive.end = at + 1;
    return directive;
}

// The order is that in which printf's arguments are passed: "%*.*f" with 8, 2 and 1.5 gives width
// 8, precision 2, then the value.
Argument take_arguments(Directive& directive, va_list& arguments) {
    if (directive.width_argument) directive.width = va_arg(arguments, int);
    if (directive.precision_argument) directive.precision = va_arg(arguments, int);
    if (is_integer(directive.type)) return take_integer(directive.size, arguments);
    Argument value;
    if (is_floating(directive.type)) {
        // A long double may take more room than a double, so the modifier decides which is read.
        if (directive.size == Size::LongDouble) {
            value.long_floating = va_arg(arguments, long double);
        } else {
            value.floating = va_arg(arguments, double);
        }
    } else if (directive.type == 'c' || directive.type == 'C') {
        value.integer = va_arg(arguments, int);
    } else {
        // What is left is 's', 'S' and 'p'. The pointer is only carried on, not followed.
        value.pointer = va_arg(arguments, void*);
    }
    return value;
}

}  // namespace orvane::windows
