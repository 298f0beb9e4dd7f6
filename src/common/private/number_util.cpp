/*
 * Parses numbers from the front of a text, ignoring whatever follows them. NumberBody strips
 * blanks, sign and hex prefix, std::from_chars reads the magnitude, and the callers put the sign
 * back. Text without a number gives 0, and values out of range go to the nearest limit, or to
 * infinity or 0 for real numbers.
 */
#include "common/public/number_util.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "common/public/string_util.h"

namespace orvane {
namespace {

// A text with everything in front of the digits taken off, which std::from_chars does not do.
struct NumberBody {
    NumberBody(std::string_view text, bool allow_hex) : digits(text), start(text.data()) {
        while (!digits.empty() && is_ascii_space(digits.front())) digits.remove_prefix(1);
        negative = digits.starts_with('-');
        if (negative || digits.starts_with('+')) digits.remove_prefix(1);
        // from_chars takes a minus itself, so "--5" would come out as 5 once negated; emptied
        // digits make it no number.
        if (digits.starts_with('-')) digits = {};  // A second sign.
        // The prefix counts only with a hex digit behind it, so "0xg" is read as the 0 alone.
        hex = allow_hex && digits.size() > 2 && digits[0] == '0' && to_ascii_lower(digits[1]) == 'x' &&
              hex_digit_value(digits[2]) >= 0;
        if (hex) digits.remove_prefix(2);
    }

    // False when there is no number.
    template <class Value, class Format>
    bool read(Value& value, Format format, size_t* consumed) {
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value, format);
        const bool found = error != std::errc::invalid_argument;
        // Counted from the start of the original text: for "  -12px" it is 5, blanks and sign
        // included.
        if (consumed) *consumed = found ? static_cast<size_t>(end - start) : 0;
        out_of_range = error == std::errc::result_out_of_range;
        // Cuts the digits down to the number itself, so that underflows does not search the text
        // behind it.
        digits = digits.substr(0, static_cast<size_t>(end - digits.data()));
        return found;
    }

    // Of a real number out of range: whether it is too small rather than too large.
    bool underflows() const {
        // "1e-999" is too small and "1e999" too large. In hex, e is a digit, so the exponent is
        // marked by p.
        const size_t exponent = digits.find_first_of(hex ? "pP" : "eE");
        if (exponent != digits.npos) return digits[exponent + 1] == '-';
        return digits[digits.find_first_not_of('0')] == '.';
    }

    std::string_view digits;
    const char* start;
    bool negative = false;
    bool hex = false;
    bool out_of_range = false;
};

template <class Real>
Real parse_real(std::string_view text, size_t* consumed) {
    NumberBody body(text, true);
    Real value = 0;
    if (!body.read(value, body.hex ? std::chars_format::hex : std::chars_format::general, consumed)) return 0;
    if (body.out_of_range) value = body.underflows() ? 0 : std::numeric_limits<Real>::infinity();
    return body.negative ? -value : value;
}

}  // namespace

double parse_double(std::string_view text, size_t* consumed) {
    return parse_real<double>(text, consumed);
}

float parse_float(std::string_view text, size_t* consumed) {
    return parse_real<float>(text, consumed);
}

int64_t parse_int64(std::string_view text, size_t* consumed, int base) {
    NumberBody body(text, base == 16);
    int64_t value = 0;
    if (!body.read(value, base, consumed)) return 0;
    // The magnitude of INT64_MIN does not fit a positive int64_t, so that value arrives here too
    // and still comes out right.
    if (body.out_of_range) return body.negative ? INT64_MIN : INT64_MAX;
    return body.negative ? -value : value;
}

int parse_int(std::string_view text, size_t* consumed, int base) {
    // "3000000000" gives 2147483647 instead of wrapping.
    return static_cast<int>(std::clamp<int64_t>(parse_int64(text, consumed, base), INT32_MIN, INT32_MAX));
}

float parse_float_or_percent(std::string_view text) {
    // "50%" gives 0.5; the percentage is read as a whole number.
    return contains(text, '%') ? static_cast<float>(parse_int(text)) / 100 : parse_float(text);
}

}  // namespace orvane
