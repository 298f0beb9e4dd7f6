// How deep a page certainly nests, read from its markup before the HTML parser builds the tree. The parser's
// work grows with the square of the depth of its open elements, and a page nested too deeply is refused in
// the end anyway: this finds out first.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ofbs {

// The line of the first element that the tree will certainly hold more than `most` elements deep below the
// page's head or body, or nothing. Only markup whose effect on the tree is plain is followed; whatever else
// the page holds lowers the count, so that no page is refused that the tree would allow.
std::optional<unsigned> first_line_nested_deeper_than(std::string_view html, size_t most);

}  // namespace ofbs
