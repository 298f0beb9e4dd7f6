// The directives of a printf format, read one at a time, and the arguments that each of them takes. The
// formatting here takes formats apart with these, for fields that the C library cannot be left to.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <optional>
#include <string_view>

namespace orvane::windows {

// What a length modifier makes an argument read as.
enum class Size { Plain, Char, Short, Long, LongLong, Pointer, LongDouble };

struct Directive {
    std::string_view flags;
    std::optional<long long> width;      // Negative from a '*' argument: left-justified.
    std::optional<long long> precision;  // Negative from a '*' argument: as if none were given.
    bool width_argument = false;
    bool precision_argument = false;
    std::string_view length;  // As written: "ll", "I64", ...
    Size size = Size::Plain;
    char type = 0;
    size_t start = 0;  // At the '%'.
    size_t end = 0;    // Just past the conversion character.
};

bool is_integer(char type);
bool is_floating(char type);

// The directive whose '%' is at `at`; none for "%%", positional arguments, %n or a conversion that is not
// known here. Views in it point into `format`.
std::optional<Directive> read_directive(std::string_view format, size_t at);

// The value of one argument, read as its directive's conversion and size say.
struct Argument {
    long long integer = 0;                    // Signed integers, and characters.
    unsigned long long unsigned_integer = 0;  // The same bits as the unsigned type of that size.
    double floating = 0;
    long double long_floating = 0;  // Size::LongDouble.
    const void* pointer = nullptr;  // Strings and pointers.
};

// Takes from `arguments` all that `directive` needs: the numbers of its '*', which are written into it,
// then its value.
Argument take_arguments(Directive& directive, va_list& arguments);

// Calls `text` with each run of plain text ("%%" being one of "%") and `field` with each directive, in
// order. Stops with false at a directive that cannot be read or that `field` gives false for.
template <typename Text, typename Field>
bool for_each_directive(std::string_view format, Text&& text, Field&& field) {
    size_t at = 0;
    while (at < format.size()) {
        const size_t percent = format.find('%', at);
        text(format.substr(at, percent - at));
        if (percent == format.npos) break;
        if (format.substr(percent, 2) == "%%") {
            text(std::string_view("%"));
            at = percent + 2;
            continue;
        }
        std::optional<Directive> directive = read_directive(format, percent);
        if (!directive || !field(*directive)) return false;
        at = directive->end;
    }
    return true;
}

}  // namespace orvane::windows
