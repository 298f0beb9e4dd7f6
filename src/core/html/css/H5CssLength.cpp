#include "core/html/css/H5CssLength.h"

#include "common/public/number_util.h"
#include "core/html/css/keywords.h"

namespace orvane {

H5CssLength H5CssLength::fromString(std::string_view text, std::string_view keywords, int default_keyword) {
    if (text.starts_with("calc")) return from_keyword(0);
    if (const int keyword = value_index(text, keywords); keyword >= 0) return from_keyword(keyword);

    // There is no exponent notation: in "1e3px" the unit is "e3px".
    const std::string_view number = text.substr(0, text.find_first_not_of("0123456789+-."));
    if (number.empty()) return from_keyword(default_keyword);
    return {static_cast<float>(parse_double(number)),
            parse_keyword(text.substr(number.size()), kCssUnitNames, CssUnit::Px)};
}

}  // namespace orvane
