/*
 * Tests single code points against constant range tables and short character sets, and swaps a
 * bracket for its partner. Nothing here keeps state, so the calls may come in any order. The
 * classes are not exclusive: '-' is punctuation, a word connector and a number sign at once, so a
 * caller that wants one answer depends on the order of its tests.
 */
#include "core/html/text/shaping/character_classes.h"

#include <string_view>

namespace orvane::character_class {
namespace {

constexpr Range kArabic[] = {{0x0600, 0x06FF},   {0x0750, 0x077F},   {0x0870, 0x08FF},
                             {0xFB50, 0xFDFF},   {0xFE70, 0xFEFF},   {0x10E60, 0x10E7F},
                             {0x1EC70, 0x1ECBF}, {0x1ED00, 0x1ED4F}, {0x1EE00, 0x1EEFF}};
constexpr Range kCyrillic[] = {{0x0400, 0x04FF}};
constexpr Range kMyanmar[] = {{0x1000, 0x109F}, {0xA9E0, 0xA9FF}, {0xAA60, 0xAA7F}};
// The last range overlaps kPunctuation: '~', U+00A9 and U+00D7 pass both tests. It also takes in
// the no-break space U+00A0, which is not white space here.
constexpr Range kLatinLetters[] = {{'a', 'z'}, {'A', 'Z'}, {0x007E, 0x024F}};
// Only the ASCII digits: other digits, the full-width ones included, are letters of no script here.
constexpr Range kDigits[] = {{'0', '9'}};
constexpr Range kWhiteSpace[] = {{' '}, {'\t', '\r'}};

// The marks and symbols of ASCII and Latin-1, general punctuation, common mathematical operators, and CJK and
// full-width punctuation.
constexpr Range kPunctuation[] = {
    {0x0021, 0x002F}, {0x003A, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x007E}, {0x00A1, 0x00A9},
    {0x00AB, 0x00AC}, {0x00AE, 0x00B1}, {0x00B4},         {0x00B6, 0x00B8}, {0x00BB},
    {0x00BF},         {0x00D7},         {0x00F7},         {0x2010, 0x2027}, {0x2030, 0x205E},
    {0x2212, 0x2214}, {0x2217},         {0x2219, 0x221C}, {0x223C},         {0x2248},
    {0x2260, 0x2261}, {0x2264, 0x2267}, {0x226E, 0x2273}, {0x2295, 0x2298}, {0x22C5},
    {0x2A09},         {0x2A2F},         {0x3001, 0x3003}, {0x3008, 0x3011}, {0x3014, 0x301F},
    {0xFF01, 0xFF0F}, {0xFF1A, 0xFF20}, {0xFF3B, 0xFF40}, {0xFF5B, 0xFF65}, {0xFFE5}};

struct BracketPair {
    char32_t opening;
    char32_t closing;
};

// No character stands in two pairs, so the order of the rows does not matter and mirroring twice
// gives back the original.
constexpr BracketPair kBracketPairs[] = {
    {0x003C, 0x003E}, {0x0028, 0x0029}, {0x005B, 0x005D}, {0x007B, 0x007D}, {0x300A, 0x300B},
    {0xFF08, 0xFF09}, {0x3010, 0x3011}, {0x201C, 0x201D}, {0x300C, 0x300D}, {0x300E, 0x300F},
    {0x3014, 0x3015}, {0x2264, 0x2265}, {0x226E, 0x226F}, {0x2270, 0x2271}, {0x2272, 0x2273},
    {0x2266, 0x2267}, {0x00AB, 0x00BB}};

// The view ends before the literal's terminator, so U+0000 is in no set.
bool is_one_of(char32_t c, std::u32string_view set) {
    return set.find(c) != set.npos;
}

}  // namespace

bool is_arabic(char32_t c) {
    // One comparison turns away everything below U+0600. This holds only while the lowest range
    // stays first in the table.
    return c >= kArabic[0].first && in_ranges(c, kArabic);
}

bool is_cyrillic(char32_t c) {
    return in_ranges(c, kCyrillic);
}

bool is_myanmar(char32_t c) {
    return c >= kMyanmar[0].first && in_ranges(c, kMyanmar);
}

bool is_latin_letter(char32_t c) {
    return in_ranges(c, kLatinLetters);
}

bool is_digit(char32_t c) {
    return in_ranges(c, kDigits);
}

bool is_punctuation(char32_t c) {
    // The table is sorted, so ordinary letters leave it early.
    for (const Range& range : kPunctuation) {
        // The first range that ends at or after `c` decides. U+00AA passes the range ending at
        // U+00A9, then stops at U+00AB to U+00AC and is below its start, so the answer is false. A
        // range out of order would hide others.
        if (c <= range.last) return c >= range.first;
    }
    return false;
}

bool is_white_space(char32_t c) {
    return in_ranges(c, kWhiteSpace);
}

bool is_word_connector(char32_t c) {
    return is_one_of(c, U"'-^_`~\u00B4");
}

bool is_number_separator(char32_t c) {
    return is_one_of(c, U",./:");
}

bool is_number_sign(char32_t c) {
    return is_one_of(c, U"%+-\u2212");
}

char32_t mirror_bracket(char32_t c) {
    for (const BracketPair& pair : kBracketPairs) {
        if (c == pair.opening) return pair.closing;
        if (c == pair.closing) return pair.opening;
    }
    return c;
}

}  // namespace orvane::character_class
