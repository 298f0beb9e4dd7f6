// HTML text to a compiled document.
#pragma once

#include <string>
#include <string_view>

#include "diagnostics.h"

namespace ofbs {

// The tree is always `html` with exactly `head` and `body`. Inline scripts and handler attributes are stored
// compiled, so the result needs no tool at run time.
std::string compile_page(std::string_view html, Warnings& warnings);

}  // namespace ofbs
