// Turns the markup assigned to innerHTML into a forest of plain nodes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/tinystl/string.h"
#include "common/public/tinystl/unordered_map.h"

namespace orvane::html_parse {

// Deeper markup is a syntax error, so that walking the nodes recursively is safe.
inline constexpr size_t kMaxDepth = 256;

struct Node;
using NodeList = std::vector<std::unique_ptr<Node>>;

// An element, or a run of text when the name is empty.
struct Node {
    std::string name;  // as written
    std::string text;  // trimmed, never blank
    // The map's order is the order in which the attributes are set, which mutation observers can see.
    tinystl::unordered_map<tinystl::string, tinystl::string> attributes;
    NodeList children;
};

// Gives the top-level elements, or the first syntax error with its line. Top-level text is dropped without
// an error; an element that is never closed is an error.
bool parse(std::string_view text, NodeList& roots, std::string& error);

}  // namespace orvane::html_parse
