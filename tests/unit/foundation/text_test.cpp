/*
 * Pins down the text helpers: splitting and trimming, number parsing, conversion between Unicode
 * encodings, regular expressions, and the cache in front of the host's text measuring. Many tests
 * run a table of inputs through one function and print the input when a row fails. The number
 * tests compare with the C library instead of fixed values, and the measuring tests use a fake
 * host that counts how often it is asked.
 */
#include <cmath>

#include "common/public/Regex.h"
#include "common/public/TextMeasurer.h"
#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "common/public/unicode.h"
#include "fixtures.h"
#include "platform/utf.h"

namespace orvane {

TEST(Strings, SplitProtectsQuotesAndBrackets) {
    // Each character of separators cuts and is dropped, each of kept cuts and becomes a piece
    // itself, and a character in both is kept. An opening character in quotes protects everything
    // up to its partner, nested pairs included, even from a separator that is the same character;
    // without a partner it protects the rest of the text.
    const struct {
        const char *text, *separators, *kept, *quotes;
        Strings pieces;
    } cases[] = {
        {"a;b;;c;", ";", "", "", {"a", "b", "c"}},
        {"a+b +c", " ", "+", "", {"a", "+", "b", "+", "c"}},
        {"1px solid rgb(118, 118, 118)", " ", "", "(", {"1px", "solid", "rgb(118, 118, 118)"}},
        {"f(a,g(b,c))x,h", ",(", "", "(", {"f(a,g(b,c))x", "h"}},
        {"'a,b',[c,d],{e,f}", ",", "", "'[{", {"'a,b'", "[c,d]", "{e,f}"}},
        {"a,f(b,c", ",", "", "(", {"a", "f(b,c"}},
        {"a+b", "+", "+", "", {"a", "+", "b"}},
        {"\xc3\xa9,\xff", ",\xff", "", "", {"\xc3\xa9"}},
        {"abc", "", "", "", {}},
    };
    for (const auto& each : cases) {
        Strings pieces;
        split_string(each.text, pieces, each.separators, each.kept, each.quotes);
        EXPECT_EQ(pieces, each.pieces) << each.text;
    }
}

TEST(Strings, PlainSplitsKeepEmptyPieces) {
    // An empty piece stands between two adjacent separators and after the last one; the flag
    // decides whether such pieces are dropped.
    EXPECT_THAT(split_string("a::::b::", "::", false), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(split_string("a,b,", ",", true), ElementsAre("a", "b"));
    EXPECT_THAT(split_string("", ",", true), IsEmpty());

    Strings pieces;
    split_string_trim(" a ;,\tb,", ",;", pieces, true);
    EXPECT_THAT(pieces, ElementsAre("a", "", "b", ""));
    // The text is passed over once and a replacement is not searched again, or this would shrink
    // to "ab". An empty search text changes nothing.
    EXPECT_EQ(string_replace_all("aaab", "aa", "a"), "aab");
    EXPECT_EQ(string_replace_all("ab", "", "x"), "ab");
}

TEST(Strings, KeywordListsMatchWholeItems) {
    const char* list = "left;right;;center;";
    // The empty item between the two semicolons still takes index 2, so center is 3. The last
    // argument is what comes back when nothing matches, and an empty value never matches the empty
    // item.
    EXPECT_EQ(value_index("center", list, 9), 3);
    for (const char* absent : {"Center", "cent", "", "left;right"})
        EXPECT_EQ(value_index(absent, list, 9), 9) << absent;
    EXPECT_EQ(value_at(1, list), "right");
    EXPECT_EQ(value_at(7, list), "");
}

TEST(Strings, TrimAndCaseTouchOnlyWhatTheyShould) {
    for (const auto& [before, after] : {std::pair{" \t ", ""}, {"", ""}, {"\n a b\r", "a b"}}) {
        std::string text = before;
        trim(text);
        EXPECT_EQ(text, after);
        EXPECT_EQ(trimmed(before), after);
    }
    // Only ASCII letters change. The bracket is the character right after Z, so it catches a range
    // that is one too long.
    EXPECT_EQ(to_lower("AZ[É"), "az[É");
}

TEST(Strings, DecodesCssEscapes) {
    // An escape takes at most six hex digits and one space after them: "\41" followed by two
    // spaces keeps the second, and "\0000411" is 41 followed by a plain 1. Zero, surrogates and
    // codes past 10FFFF vanish, while a backslash without a hex digit after it stays.
    const std::pair<const char*, const char*> cases[] = {
        {"\\41  B", "A B"}, {"\\0\\d800\\110000", ""}, {"\\0000411", "A1"},
        {"\\1F600x", "😀x"}, {"\\n\\", "\\n\\"},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(decode_css_escapes(text), decoded) << text;
}

TEST(Numbers, ReadPrefixesAsTheCLibraryDoes) {
    for (const char* text :
         {"12.5px", " \t+.5e1x", "-3", "1em", "1e+", "5.", "0x1F", "0x", "+-1", "-", "", "px", "1e999",
          "-1e-999", "-inf", "99999999999999999999", "-9223372036854775808"}) {
        char* end = nullptr;
        // Starts at a value that no row can consume, so a parser that leaves it unwritten when
        // nothing converts is caught.
        size_t consumed = 99;
        // Plain equality also covers infinity, as with 1e999. A NaN is unequal to itself, so it
        // could not be a row here.
        EXPECT_EQ(parse_double(text, &consumed), std::strtod(text, &end)) << text;
        EXPECT_EQ(text + consumed, end) << text;
        EXPECT_EQ(parse_float(text), std::strtof(text, nullptr)) << text;
        for (const int base : {10, 16}) {
            EXPECT_EQ(parse_int64(text, &consumed, base), std::strtoll(text, &end, base)) << text;
            // Where "0x" has no digit after it, some C libraries convert nothing; the standard reads the 0.
            if (text != std::string_view("0x") || base != 16) {
                EXPECT_EQ(text + consumed, end) << text;
            }
        }
    }
    size_t consumed = 99;
    EXPECT_EQ(parse_int64("0x", &consumed, 16), 0);
    EXPECT_EQ(consumed, 1u);
    // A value out of range stops at the limit instead of wrapping.
    EXPECT_EQ(parse_int("-99999999999"), INT32_MIN);
    // Reading must end with the view, although another digit follows it in memory.
    EXPECT_EQ(parse_float(std::string_view("123", 2)), 12);
    EXPECT_FLOAT_EQ(parse_float_or_percent("12.5%"), 0.12f);
    EXPECT_FLOAT_EQ(parse_float_or_percent("12.5"), 12.5f);
}

TEST(Unicode, ConvertsAndRefusesMalformedText) {
    EXPECT_TRUE(utf8_to_utf32("aé€😀") == U"aé€😀");
    // Conversions to and from wide text put U+FFFD where something is malformed; those to and from
    // UTF-32 leave it out.
    EXPECT_TRUE(utf8_to_wide("aé€😀\xFF") == u"aé€😀\uFFFD");
    EXPECT_EQ(wide_to_utf8(u"aé€😀\xD800"), "aé€😀\uFFFD");
    EXPECT_EQ(utf32_to_utf8(U"a\xD800\x110000"), "a");
    // Overlong, a surrogate, too large, a stray continuation, cut short.
    EXPECT_TRUE(utf8_to_utf32("\xC0\x80 \xED\xA0\x80 \xF4\x90\x80\x80 \x80 \xE2\x82") == U"    ");

    EXPECT_TRUE(is_arabic(U'\u0628'));
    // A Hebrew letter: being written from right to left is not enough.
    EXPECT_FALSE(is_arabic(U'\u05D0'));
    EXPECT_TRUE(is_cased(U'é'));
    EXPECT_FALSE(is_cased(U'1'));
}

TEST(Regex, FillsCapturesAndNames) {
    Regex frame(R"((?<function>\w+) \((.+):(?<line>\d+)\)(!)?)");
    RegexMatch match;
    ASSERT_TRUE(regex_search("at run (ui.js:12) ", match, frame));
    EXPECT_EQ(match.prefix, "at ");
    // The whole match comes first. A group that took no part yields an empty string, so the later
    // indices do not shift.
    EXPECT_THAT(match.captures, ElementsAre("run (ui.js:12)", "run", "ui.js", "12", ""));
    EXPECT_EQ(match.named.size(), 2u);
    // Names map to the index of their group, and unnamed groups count too.
    EXPECT_EQ(match.named["line"], 3);

    EXPECT_FALSE(regex_match(frame, "nothing", match));
    // The search left the end of its match here, 3 + 14 = 17, and the failed match did not touch
    // it. With kGlobal a failure sets it back to 0.
    EXPECT_EQ(frame.lastIndex, 17u);
    Regex global("a", Regex::kGlobal);
    EXPECT_TRUE(regex_match(global, "a", match));
    EXPECT_FALSE(regex_match(global, "", match));
    EXPECT_EQ(global.lastIndex, 0u);
}

TEST(Regex, ReplacesAndSurvivesBadPatterns) {
    Regex across_lines("a.b", 0, true), maybe_empty("x*"), broken("(");
    EXPECT_EQ(regex_replace("1a\nb2a-b3", across_lines, "_"), "1_2_3");
    // An empty match must still move on by one character or the loop would never end. Matches fall
    // before a, on x, before b and at the end, which makes four dashes.
    EXPECT_EQ(regex_replace("axb", maybe_empty, "-"), "-a--b-");
    EXPECT_EQ(regex_replace("(", broken, "-"), "(");
    EXPECT_FALSE(broken.error().empty());
}

// A character is as wide as its font's handle, except in kLoadingFont; a run is one less than its characters.
struct CountingMeasurer final : TextMeasurer {
    static constexpr uint64_t kLoadingFont = 100;

    float text_width(std::string_view text, uint64_t font) override {
        // The missing unit tells a run measured as a whole from the sum of its characters.
        return char_width(0, font) * static_cast<float>(text.size()) - 1;
    }
    float char_width(char32_t, uint64_t font) override {
        ++host_calls;
        return font == kLoadingFont ? 0 : static_cast<float>(font);
    }
    int host_calls = 0;
};

TEST(TextMeasurer, AsksTheHostOncePerTextAndFont) {
    CountingMeasurer measurer;
    // As a whole the run is 3 * 10 - 1 = 29, plus a spacing of 2 for each character. The spacing
    // is added after the lookup, so another spacing needs no new question to the host.
    EXPECT_EQ(measurer.measure_text_width(U"aab", 10, 2, true), 35);
    EXPECT_EQ(measurer.measure_text_width(U"aab", 10, -1, true), 26);
    EXPECT_EQ(measurer.host_calls, 1);
    // Character by character it is 30 + 6. The host is asked once for a and once for b, and the
    // next line asks for a in another font, which makes 4.
    EXPECT_EQ(measurer.measure_text_width(U"aab", 10, 2, false), 36);
    EXPECT_EQ(measurer.measure_char_width('a', 20), 20);
    EXPECT_EQ(measurer.host_calls, 4);

    measurer.measure_char_width('a', CountingMeasurer::kLoadingFont);
    measurer.measure_char_width('a', CountingMeasurer::kLoadingFont);
    EXPECT_EQ(measurer.host_calls, 6) << "a width of zero is asked for again";

    // Font 0 is none that the host made: only the spacing takes room.
    EXPECT_EQ(measurer.measure_text_width(U"aab", 0, 2, true), 6);
    EXPECT_EQ(measurer.measure_text_width(U"aab", 0, 2, false), 6);
    EXPECT_EQ(measurer.measure_char_width('a', 0), 0);
    EXPECT_EQ(measurer.host_calls, 6);
}

// Characters that take the same slot among the recent ones: a character in another font, and another
// character whose code makes up for the font's.
TEST(TextMeasurer, KeepsApartCharactersThatShareARecentSlot) {
    CountingMeasurer measurer;
    const struct {
        // Counting 97 for each step of the font, the first and third rows agree: 97 + 10 * 97 =
        // 1067 and 194 + 9 * 97 = 1067. The second differs from the first by 512.
        char32_t character;
        uint64_t font;
    } alike[] = {{'a', 10}, {'a', 10 + 512}, {'a' + 97, 9}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& [character, font] : alike) {
            EXPECT_EQ(measurer.measure_char_width(character, font), static_cast<float>(font));
        }
    }
    // The second round asks nothing, so a character pushed out of its slot is still remembered
    // elsewhere.
    EXPECT_EQ(measurer.host_calls, 3);
}

TEST(TextMeasurer, StartsAfreshWhenFull) {
    CountingMeasurer measurer;
    for (char32_t c = 1; c <= 2001; ++c) measurer.measure_char_width(c, 10);
    measurer.measure_char_width(1, 10);
    EXPECT_EQ(measurer.host_calls, 2001);
    // The first 2002 does not fit and empties the cache, the second is remembered, and 1 has to be
    // asked for again: 2001 + 2 = 2003.
    for (const char32_t c : {2002, 2002, 1}) measurer.measure_char_width(c, 10);
    EXPECT_EQ(measurer.host_calls, 2003);
}

}  // namespace orvane
