// Regular expressions on the script engine's matcher, without a script context. Texts are matched as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/tinystl/unordered_map.h"

namespace orvane {

struct RegexMatch {
    std::string prefix;                 // The text in front of the match.
    std::vector<std::string> captures;  // The whole match, then each group; empty if it took no part.
    tinystl::unordered_map<std::string, int> named;  // Indexes into `captures`.
};

class Regex {
public:
    enum Flag { kGlobal = 1, kIgnoreCase = 2, kMultiline = 4, kDotAll = 8, kSticky = 32 };

    explicit Regex(std::string_view pattern, int flags = 0, bool dot_all = false);

    // A pattern that did not compile matches nothing.
    bool valid() const { return !bytecode_.empty(); }
    const std::string& error() const { return error_; }

    // Where the last match ended. A failed search resets it only for a global or sticky expression.
    uint64_t lastIndex = 0;

private:
    friend bool regex_match(Regex& regex, std::string_view text, RegexMatch& result);

    std::vector<uint8_t> bytecode_;
    std::string error_;
};

// Finds the first match; `result` is replaced when there is one.
bool regex_match(Regex& regex, std::string_view text, RegexMatch& result);
inline bool regex_search(std::string_view text, RegexMatch& result, Regex& regex) {
    return regex_match(regex, text, result);
}
// Replaces every match by a literal text.
std::string regex_replace(std::string_view text, Regex& regex, std::string_view replacement);

}  // namespace orvane
