// The character classes by which text is cut into runs. They are fixed tables, the same in every locale.
#pragma once

#include <span>

namespace orvane::character_class {

// Both ends are included.
struct Range {
    char32_t first;
    char32_t last = first;
};

constexpr bool in_ranges(char32_t c, std::span<const Range> ranges) {
    for (const Range& range : ranges) {
        if (c >= range.first && c <= range.last) return true;
    }
    return false;
}

bool is_arabic(char32_t c);
bool is_cyrillic(char32_t c);
bool is_myanmar(char32_t c);
bool is_latin_letter(char32_t c);
bool is_digit(char32_t c);
bool is_punctuation(char32_t c);
bool is_white_space(char32_t c);

// Stays inside a word when a letter follows.
bool is_word_connector(char32_t c);
// Stays inside a number when a digit follows.
bool is_number_separator(char32_t c);
bool is_number_sign(char32_t c);

// The other bracket of the pair, or `c` itself.
char32_t mirror_bracket(char32_t c);

}  // namespace orvane::character_class
