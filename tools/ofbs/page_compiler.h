// HTML text to a compiled document.
#pragma once

#include <string>
#include <string_view>

#include "core/helper/codec/compiled/compiled_document.h"
#include "diagnostics.h"
#include "markup_bounds.h"

namespace ofbs {

// How deep elements may stand below the head or the body: the verifier counts the root table, `html` and the
// section before them.
inline constexpr size_t kDeepestBelowSections = orvane::fbsgen::kMaxTableDepth - 3;

// What a page may ask of the HTML parser, whose work grows with the square of the elements open at once, of
// the formatting elements that it keeps to reopen, and of the attributes of one element. Within these bounds
// it takes at most about twice as long as the size of the page takes anyway, where tens of thousands take it
// seconds. A tree that the engine accepts never has twice its depth open, and no sound element has hundreds
// of attributes.
inline constexpr MarkupBounds kMarkupBounds{
    .deepest = kDeepestBelowSections, .most_open = 128, .most_attributes = 256};

// The tree is always `html` with exactly `head` and `body`. Inline scripts and handler attributes are stored
// compiled, so the result needs no tool at run time.
std::string compile_page(std::string_view html, Warnings& warnings);

}  // namespace ofbs
