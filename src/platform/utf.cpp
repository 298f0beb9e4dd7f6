/*
 * Converts between UTF-8, UTF-32 and UTF-16, with decode_utf8 and append_utf8 doing the work for a
 * single code point. Damaged input never stops a conversion: those to and from UTF-32 leave out
 * what is invalid, while those to and from UTF-16 put kReplacementCharacter in its place.
 */
#include "platform/utf.h"

#include <algorithm>

namespace orvane {
namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kFirstSupplementary = 0x10000;

// Indexed by the number of continuation bytes.
constexpr char32_t kSmallestOfLength[] = {0, 0x80, 0x800, 0x10000};
constexpr unsigned char kLeadMarker[] = {0x00, 0xC0, 0xE0, 0xF0};

bool is_surrogate_from(char32_t first, char32_t unit) {
    return unit >= first && unit < first + 0x400;
}

}  // namespace

// The position must lie inside the text. On failure only the lead byte is consumed, so a caller's
// loop still advances and tries again at the next byte: E2 82 41 gives two invalid results and
// then 'A'.
char32_t decode_utf8(std::string_view text, size_t& position) {
    const auto lead = static_cast<unsigned char>(text[position++]);
    if (lead < 0x80) return lead;
    // 0x80 to 0xBF only continue a character, and from 0xF8 on no length is defined.
    if (lead < 0xC0 || lead >= 0xF8) return kInvalidCodePoint;

    const size_t continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (text.size() - position < continuations) return kInvalidCodePoint;
    // Taking the marker away leaves the lead's payload, and each further byte adds six bits: E2 82
    // AC gives 2, then 0x82, then 0x20AC.
    char32_t code_point = lead - kLeadMarker[continuations];
    for (size_t i = 0; i < continuations; ++i) {
        const auto byte = static_cast<unsigned char>(text[position + i]);
        if ((byte & 0xC0) != 0x80) return kInvalidCodePoint;
        code_point = code_point << 6 | (byte & 0x3F);
    }
    // The first test turns down overlong forms: C0 80 decodes to 0, which is below the 0x80 that
    // two bytes must reach.
    if (code_point < kSmallestOfLength[continuations] || !is_valid_code_point(code_point))
        return kInvalidCodePoint;
    position += continuations;
    return code_point;
}

void append_utf8(std::string& text, char32_t code_point) {
    if (!is_valid_code_point(code_point)) return;
    // Counts down to the shortest form that holds the value; the entry 0 at index 0 ends the loop.
    // 0x20AC stops at 2 and is written as E2 82 AC.
    int continuations = 3;
    while (code_point < kSmallestOfLength[continuations]) --continuations;
    text += static_cast<char>(kLeadMarker[continuations] | code_point >> (6 * continuations));
    while (continuations-- > 0) text += static_cast<char>(0x80 | (code_point >> (6 * continuations) & 0x3F));
}

std::u32string utf8_to_utf32(std::string_view text) {
    std::u32string result;
    utf8_to_utf32(text, result);
    return result;
}

void utf8_to_utf32(std::string_view text, std::u32string& result) {
    // No more characters than bytes: they are written in place, and the string cut to length after.
    result.resize(text.size());
    size_t length = 0;
    for (size_t position = 0; position < text.size();) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            result[length++] = byte;
            ++position;
            continue;
        }
        const char32_t code_point = decode_utf8(text, position);
        // The length grows only on success, so dropped bytes leave no gap.
        if (code_point != kInvalidCodePoint) result[length++] = code_point;
    }
    result.resize(length);
}

std::string utf32_to_utf8(std::u32string_view text) {
    // Most text is ASCII, a byte for each character, up to the first that is not.
    const auto ascii_end = std::ranges::find_if(text, [](char32_t code_point) { return code_point >= 0x80; });
    std::string result(static_cast<size_t>(ascii_end - text.begin()), '\0');
    std::ranges::transform(text.begin(), ascii_end, result.begin(),
                           [](char32_t code_point) { return static_cast<char>(code_point); });
    // From the first other character on, ASCII takes this slower way too.
    for (auto rest = ascii_end; rest != text.end(); ++rest) append_utf8(result, *rest);
    return result;
}

std::u16string utf8_to_wide(std::string_view text) {
    std::u16string result;
    for (size_t position = 0; position < text.size();) {
        char32_t code_point = decode_utf8(text, position);
        if (code_point == kInvalidCodePoint) code_point = kReplacementCharacter;
        if (code_point < kFirstSupplementary) {
            result += static_cast<char16_t>(code_point);
        } else {
            // For 0x1F600 this leaves 0xF600: the upper ten bits, 0x3D, give D83D, and the lower
            // ten, 0x200, give DE00.
            code_point -= kFirstSupplementary;
            result += static_cast<char16_t>(kFirstHighSurrogate + (code_point >> 10));
            result += static_cast<char16_t>(kFirstLowSurrogate + (code_point & 0x3FF));
        }
    }
    return result;
}

std::string wide_to_utf8(std::u16string_view text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code_point = text[i];
        // A high surrogate that ends the text or has no low one after it is not combined, and goes
        // on as a single unit.
        if (is_surrogate_from(kFirstHighSurrogate, code_point) && i + 1 < text.size() &&
            is_surrogate_from(kFirstLowSurrogate, text[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The increment skips the low
            // half, which would otherwise be converted again.
            code_point = kFirstSupplementary + ((code_point - kFirstHighSurrogate) << 10) +
                         (text[++i] - kFirstLowSurrogate);
        }
        append_utf8(result, is_valid_code_point(code_point) ? code_point : kReplacementCharacter);
    }
    return result;
}

}  // namespace orvane
