/*
 * Builds a declaration and parses its text on demand into lengths, keywords, colours or numbers,
 * through the single remembered result in reading().
 */
#include "core/html/css/H5PropertyValue.h"

#include "common/public/number_util.h"
#include "common/public/string_util.h"

namespace orvane {

// inherit_ is initialised before value_, so it is computed from the argument and not from the
// member.
H5PropertyValue::H5PropertyValue(Atom property, std::string_view value, bool important)
    : property_(property),
      important_(important),
      inherit_(equals_ignore_case(value, "inherit")),
      value_(value) {}

H5CssLength H5PropertyValue::as_length(std::string_view keywords) const {
    return reading<H5CssLength>(keywords.data(), [keywords](std::string_view text) {
        return H5CssLength::fromString(text, keywords);
    });
}

int H5PropertyValue::as_keyword(std::string_view keywords, int fallback) const {
    const int index = reading<int>(keywords.data(),
                                   [keywords](std::string_view text) { return value_index(text, keywords); });
    // The bare index is remembered and the fallback applied afterwards, so callers with different
    // fallbacks can share one reading.
    return index < 0 ? fallback : index;
}

WebColor H5PropertyValue::as_color(WebColor fallback) const {
    return reading<std::optional<WebColor>>(nullptr, WebColor::parse).value_or(fallback);
}

float H5PropertyValue::as_number() const {
    return reading<float>(nullptr, [](std::string_view text) { return parse_float(text); });
}

float H5PropertyValue::as_number_or_percent() const {
    // The address of this constant marks the reading, so that as_number(), which also remembers a
    // float, does not return the 0.5 read here from "50%".
    static constexpr char kVariant = 0;
    return reading<float>(&kVariant, parse_float_or_percent);
}

int H5PropertyValue::as_integer() const {
    static constexpr char kVariant = 0;
    return reading<int>(&kVariant, [](std::string_view text) { return parse_int(text); });
}

}  // namespace orvane
