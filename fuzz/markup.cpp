// Markup assigned to innerHTML.
#include "core/helper/markup/innerHTMLParser.h"

namespace {

size_t count_nodes(const orvane::html_parse::NodeList& nodes, size_t depth) {
    // The parser promises a bounded depth, on which recursive walks of the forest rely.
    if (depth > orvane::html_parse::kMaxDepth + 1) __builtin_trap();
    size_t count = nodes.size();
    for (const auto& node : nodes) count += count_nodes(node->children, depth + 1);
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    orvane::html_parse::NodeList roots;
    std::string error;
    orvane::html_parse::parse({reinterpret_cast<const char*>(data), size}, roots, error);
    count_nodes(roots, 0);
    return 0;
}
