// Reading numbers from text, whatever the process's locale.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace orvane {

// These read the number at the start of the text as strtod and strtol do: leading white space and a sign are
// accepted, and whatever follows the number is ignored. Without a number the result is 0. `consumed` receives
// the count of bytes read, 0 without a number.
double parse_double(std::string_view text, size_t* consumed = nullptr);
float parse_float(std::string_view text, size_t* consumed = nullptr);
// Values out of range saturate. Base 16 accepts a leading "0x".
int64_t parse_int64(std::string_view text, size_t* consumed = nullptr, int base = 10);
int parse_int(std::string_view text, size_t* consumed = nullptr, int base = 10);

// "12.5" is 12.5. A percentage is read as a whole number, so "12.5%" is 0.12.
float parse_float_or_percent(std::string_view text);

// Toward zero, like a cast, but defined for every number: values out of range saturate and NaN is 0.
template <class Integer, class Float>
constexpr Integer truncate_to(Float value) {
    using Limits = std::numeric_limits<Integer>;
    if (value >= static_cast<Float>(Limits::max())) return Limits::max();
    if (value > static_cast<Float>(Limits::min())) return static_cast<Integer>(value);
    return value < 0 ? Limits::min() : 0;
}
constexpr int32_t truncate_to_int(double number) {
    return truncate_to<int32_t>(number);
}

// These test the characters only: the empty text and "--" pass.
inline bool is_integer_text(std::string_view text) {
    return text.find_first_not_of("-0123456789") == text.npos;
}
inline bool is_number_text(std::string_view text) {
    return text.find_first_not_of("+-.0123456789") == text.npos;
}

}  // namespace orvane
