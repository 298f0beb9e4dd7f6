// Conversions between UTF-8, UTF-16 and UTF-32.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
// What decode_utf8 gives for bytes that are not UTF-8.
inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

constexpr bool is_valid_code_point(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// Reads the character at `position`, which must be inside the text, and moves past it. A malformed
// sequence gives kInvalidCodePoint and moves on by one byte.
char32_t decode_utf8(std::string_view text, size_t& position);
// Appends nothing for a code point that is not valid.
void append_utf8(std::string& text, char32_t code_point);
// The number of bytes that append_utf8 appends.
constexpr size_t utf8_length(char32_t code_point) {
    if (!is_valid_code_point(code_point)) return 0;
    return code_point < 0x80 ? 1 : code_point < 0x800 ? 2 : code_point < 0x10000 ? 3 : 4;
}

// Whatever is not valid is dropped.
std::u32string utf8_to_utf32(std::string_view text);
// The same into `result`, whose storage is kept: for a caller that converts often.
void utf8_to_utf32(std::string_view text, std::u32string& result);
std::string utf32_to_utf8(std::u32string_view text);

// Whatever is not valid becomes the replacement character.
std::u16string utf8_to_wide(std::string_view text);
std::string wide_to_utf8(std::u16string_view text);

}  // namespace orvane
