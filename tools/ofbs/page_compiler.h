// HTML text to a compiled document.
#pragma once

#include <string>
#include <string_view>

#include "core/helper/codec/compiled/compiled_document.h"
#include "diagnostics.h"

namespace ofbs {

// How deep elements may stand below the head or the body: the verifier counts the root table, `html` and the
// section before them.
inline constexpr size_t kDeepestBelowSections = orvane::fbsgen::kMaxTableDepth - 3;

// The tree is always `html` with exactly `head` and `body`. Inline scripts and handler attributes are stored
// compiled, so the result needs no tool at run time.
std::string compile_page(std::string_view html, Warnings& warnings);

}  // namespace ofbs
