// Helpers for byte strings. None of them depends on the process's locale.
#pragma once

#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/compiler.h"

namespace orvane {

inline constexpr std::string_view kWhitespace = " \n\r\t";

// Space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool is_ascii_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool is_ascii_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool is_ascii_lower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool is_ascii_alpha(char c) {
    return is_ascii_upper(c) || is_ascii_lower(c);
}
constexpr char to_ascii_lower(char c) {
    return is_ascii_upper(c) ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char to_ascii_upper(char c) {
    return is_ascii_lower(c) ? static_cast<char>(c - 'a' + 'A') : c;
}

// 0 to 15, or -1 for any other character.
constexpr int hex_digit_value(char c) {
    if (is_ascii_digit(c)) return c - '0';
    const char lower = to_ascii_lower(c);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// A C text that may be null, as a view.
constexpr std::string_view view_of(const char* text) {
    return text ? text : "";
}
constexpr bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != text.npos;
}
constexpr bool contains(std::string_view text, char c) {
    return text.find(c) != text.npos;
}

void lcase(std::string& text);
std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
// ASCII letters only. Inline: selector matching compares class names with it.
constexpr bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (to_ascii_lower(a[i]) != to_ascii_lower(b[i])) return false;
    }
    return true;
}

// Removes the characters of `set` from both ends.
void trim(std::string& text, std::string_view set = kWhitespace);
std::string_view trimmed(std::string_view text, std::string_view set = kWhitespace);

// The position of `value` in a keyword list such as "left;right;center". Case-sensitive.
int value_index(std::string_view value, std::string_view list, int fallback = -1, char separator = ';');
bool value_in_list(std::string_view value, std::string_view list, char separator = ';');
// The keyword at a position of such a list; empty when there is none.
std::string_view value_at(int index, std::string_view list, char separator = ';');

// The position of the `close` that balances the `open` at `position`, or npos. Quotes are not considered.
size_t find_matching_bracket(std::string_view text, size_t position, char open, char close);

// Appends the non-empty pieces between the characters of `separators` and `kept`; a kept one becomes a piece
// of its own. A character of `quotes` protects a stretch, and stays in the piece: a bracket up to the one
// that balances it, any other up to its next occurrence, and an unclosed one up to the end.
void split_string(std::string_view text, std::vector<std::string>& pieces, std::string_view separators,
                  std::string_view kept = {}, std::string_view quotes = "\"");
// The same, with the pieces pointing into `text`.
void split_string(std::string_view text, std::vector<std::string_view>& pieces, std::string_view separators,
                  std::string_view kept = {}, std::string_view quotes = "\"");

// Appends every piece, empty ones too, between any of the `delimiters`.
void split_string_trim(std::string_view text, std::string_view delimiters, std::vector<std::string>& pieces,
                       bool trim_pieces);

// Appends every piece, empty ones too, between occurrences of the whole text `separator`.
void split_string_to(std::string_view text, std::vector<std::string>& pieces, std::string_view separator,
                     bool drop_trailing_empty);
std::vector<std::string> split_string(std::string_view text, std::string_view separator,
                                      bool drop_trailing_empty);

std::string join_string(const std::vector<std::string>& items, std::string_view separator);
// Replaces from left to right, without overlap. An empty `from` replaces nothing.
std::string string_replace_all(std::string_view text, std::string_view from, std::string_view to);

// printf into a string of any length, with '.' as the decimal point; empty when formatting fails.
OV_PRINTF(1, 2) std::string string_format(const char* format, ...);
OV_PRINTF(1, 0) std::string string_vformat(const char* format, va_list arguments);

// Turns each backslash with one to six hexadecimal digits and an optional space into UTF-8.
std::string decode_css_escapes(std::string_view text);

// Script strings may hold surrogates without their partner, which the script engine writes out as the three
// bytes of their code point (ED A0-BF 80-BF) and no UTF-8 reader accepts. Gives the text itself when it has
// none; otherwise `storage`, filled with a copy in which each of them is U+FFFD.
const char* replace_lone_surrogates(const char* text, std::string& storage);
// False when the text has no byte that begins a lone surrogate, as plain ASCII has none.
inline bool may_hold_lone_surrogate(std::string_view text) {
    return !text.empty() && std::memchr(text.data(), 0xED, text.size()) != nullptr;
}

inline bool is_http_url(std::string_view url) {
    return url.starts_with("http");
}
inline bool is_file_url(std::string_view url) {
    return url.starts_with("file://");
}

// Lets unordered containers with std::string keys be searched by view:
//     std::unordered_map<std::string, T, StringHash, std::equal_to<>>
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace orvane
