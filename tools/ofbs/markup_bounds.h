// What a page's markup certainly asks of the HTML parser, read before the parser builds the tree. The
// parser's work grows with the square of the depth of its open elements, of the formatting elements that it
// keeps to reopen, and of the attributes of one element, and a page nested too deeply is refused in the end
// anyway: this finds out first.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace ofbs {

struct MarkupBounds {
    size_t deepest;          // elements that the tree holds one inside another below the page's head or body
    size_t most_open;        // elements open at once, and formatting elements kept to be reopened
    size_t most_attributes;  // attributes of different names in one tag
};

struct Overrun {
    enum class Kind { Nesting, OpenElements, Attributes };
    Kind kind;
    unsigned line;  // of the tag that goes past the bound
};

// The first place where the page certainly goes past one of the bounds, or nothing. Only markup whose effect
// on the parser is plain is followed; whatever else the page holds lowers the counts, so that no page is
// refused that stays within them.
std::optional<Overrun> first_overrun(std::string_view html, const MarkupBounds& bounds);

}  // namespace ofbs
