// Regular expressions in the ECMAScript grammar, on every system: GoogleTest's own on Windows know no
// brackets, counts or alternatives.
#pragma once

#include <gmock/gmock.h>

#include <regex>
#include <string>

namespace orvane::test {

MATCHER_P(MatchesPattern, pattern, "matches regular expression \"" + std::string(pattern) + "\"") {
    return std::regex_match(std::string(arg), std::regex(pattern));
}

MATCHER_P(ContainsPattern, pattern, "contains regular expression \"" + std::string(pattern) + "\"") {
    return std::regex_search(std::string(arg), std::regex(pattern));
}

}  // namespace orvane::test
