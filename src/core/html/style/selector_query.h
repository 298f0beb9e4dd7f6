// The selector text of a querySelector or querySelectorAll call.
#pragma once

#include <string_view>
#include <vector>

#include "core/html/css/H5CssSelector.h"

namespace orvane {

// One selector for each piece of a comma list. A piece that does not parse is matched with as much as was
// read of it, so a query of blanks alone matches every element.
std::vector<ObjectPtr<H5CssSelector>> parse_selector_query(std::string_view text);

}  // namespace orvane
