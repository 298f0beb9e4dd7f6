// The selector text of a querySelector or querySelectorAll call, and what the matcher keeps between the
// elements of one pass.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/html/css/H5CssSelector.h"

namespace orvane {

// One selector for each piece of a comma list. A piece that does not parse is matched with as much as was
// read of it, so a query of blanks alone matches every element.
std::vector<ObjectPtr<H5CssSelector>> parse_selector_query(std::string_view text);

// While one is open, the matcher goes on along each row of siblings from where it stopped for an earlier
// element, rather than from the row's first child; the walks are forgotten when the outermost one closes.
// Open one around a pass that matches many elements. While it is open nothing may change a row that has been
// searched, nor an element's attributes or states, nor free a selector. Main thread.
class SiblingMatchScope {
public:
    SiblingMatchScope();
    ~SiblingMatchScope();
    SiblingMatchScope(const SiblingMatchScope&) = delete;
    SiblingMatchScope& operator=(const SiblingMatchScope&) = delete;
};

// How many times this thread's matcher has tested a node against a part of a selector. Tests bound the cost
// of matching by it.
uint64_t selector_match_steps();

}  // namespace orvane
