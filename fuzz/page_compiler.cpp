// The page compiler's HTML input: any text either fails with a reason or gives a document that the engine's
// reader accepts. A page refused for its depth, or for the elements that it leaves open, before it is parsed
// is one whose tree is too deep.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "core/helper/codec/compiled/compiled_document.h"
#include "ofbs/markup_bounds.h"
#include "ofbs/page_compiler.h"
#include "ofbs/parsed_html.h"

namespace {

// How many elements deep the parser's tree goes below the head and the body, counted without recursion.
size_t depth_below_sections(std::string text) {
    const ofbs::ParsedHtml parsed(std::move(text));
    std::vector<std::pair<const GumboElement*, size_t>> pending;
    for (const void* section : std::span(parsed.root().children.data, parsed.root().children.length)) {
        const auto* node = static_cast<const GumboNode*>(section);
        if (node->type == GUMBO_NODE_ELEMENT) pending.emplace_back(&node->v.element, 0);
    }
    size_t deepest = 0;
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        for (const void* child : std::span(element->children.data, element->children.length)) {
            const auto* node = static_cast<const GumboNode*>(child);
            if (node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE)
                pending.emplace_back(&node->v.element, depth + 1);
        }
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    std::string text = ofbs::ParsedHtml::prepared(html);
    const std::optional<ofbs::Overrun> overrun = ofbs::first_overrun(text, ofbs::kMarkupBounds);
    if (overrun && overrun->kind != ofbs::Overrun::Kind::Attributes &&
        depth_below_sections(std::move(text)) <= ofbs::kDeepestBelowSections) {
        std::fprintf(stderr, "A page was refused for a depth that its tree does not have.\n");
        std::abort();
    }

    ofbs::Warnings warnings;
    std::string compiled;
    try {
        compiled = ofbs::compile_page(html, warnings);
    } catch (const ofbs::Failure&) {
        return 0;
    }
    // Verification needs the bytes at a 4-byte boundary.
    std::vector<uint32_t> aligned((compiled.size() + 3) / 4);
    if (!compiled.empty()) std::memcpy(aligned.data(), compiled.data(), compiled.size());
    if (!orvane::fbsgen::verified_document(
            {reinterpret_cast<const char*>(aligned.data()), compiled.size()})) {
        std::fprintf(stderr, "The compiled page does not pass verification.\n");
        std::abort();
    }
    return 0;
}
