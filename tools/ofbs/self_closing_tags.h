// Pages write <div/> and mean an empty element, where an HTML parser would ignore the slash.
#pragma once

#include <string>
#include <string_view>

namespace ofbs {

// Adds the end tag after every <tag/> that needs one. Every line keeps its number.
std::string close_self_closing_tags(std::string_view html);

// The lower-case name that `text` starts with, up to white space, '/' or '>'.
std::string leading_tag_name(std::string_view text);

}  // namespace ofbs
