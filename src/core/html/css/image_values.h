// Finding the image in a value that holds other things too.
#pragma once

#include <optional>
#include <string_view>

namespace orvane {

struct ImageFunction {
    std::string_view text;
    std::string_view rest;  // what follows it, from the first character that is not white space
};

// The first complete url(...) or linear-gradient(...) of `value`. A gradient may hold two further levels of
// parentheses; an address holds no quotes or white space, but may stand between them.
std::optional<ImageFunction> find_image_function(std::string_view value);

}  // namespace orvane
