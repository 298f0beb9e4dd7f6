// Text helpers that the CSS parsers share. Every result views the text it was cut from.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace orvane::css_text {

using Tokens = std::vector<std::string_view>;

inline constexpr size_t npos = std::string_view::npos;
inline constexpr std::string_view kListSeparators = ", \t\n";

// The non-empty pieces between `separators`; a double-quoted stretch is not cut.
Tokens split_quoted(std::string_view text, std::string_view separators);

// The same, but it is a parenthesised stretch that is not cut.
Tokens split_functions(std::string_view text, std::string_view separators);

// The declarations of a block: the pieces between semicolons, where neither a double-quoted stretch nor the
// address of an unquoted url(...), such as a data URL, is cut.
Tokens split_declarations(std::string_view text);

// Words and whole functions, with each comma as a token of its own.
Tokens split_groups(std::string_view text);

// From `begin` up to `end`, or to the end of the text when `end` is npos or lies before `begin`.
constexpr std::string_view slice(std::string_view text, size_t begin, size_t end) {
    return text.substr(begin, end - begin);
}

// What stands between the first `open` and the last `close`; nothing when either is missing.
std::optional<std::string_view> enclosed(std::string_view text, char open, char close);

// The arguments of "name(a, b c)". Either parenthesis may be missing.
Tokens function_arguments(std::string_view text);

// Whether the first occurrence of `unit` is the end of the text.
bool has_unit(std::string_view text, std::string_view unit);

// The tokens of a box-shadow value, sorted by role.
struct ShadowTokens {
    bool inset = false;
    std::string_view color;  // empty without one
    // The two offsets, the blur and the spread, the last two "0px" where they are left out. Empty unless two
    // to four tokens remain beside the keyword and the colour.
    Tokens lengths;
};

ShadowTokens split_shadow(std::string_view text);

}  // namespace orvane::css_text
