// Run splitting, Arabic shaping, Myanmar re-encoding and visual order.
#include "core/html/text/shaping/complex_text.h"

#include <gmock/gmock.h>

#include "core/html/text/shaping/arabic.h"

namespace orvane {
namespace {

using TextPair = std::pair<std::u32string, std::u32string>;

// Runs text through the stages of complex text preparation and compares the resulting code points.
// The splitting and Arabic shaping tests call their stage directly, and the ordering and Myanmar
// tests go through prepare_complex_text, mostly by way of this helper. That function appends to
// its output, so the helper hands it an empty string for each call. With default options, Arabic
// comes out shaped and in visual order, and Myanmar re-encoded.
std::u32string prepared(std::u32string_view text, ComplexTextOptions options = {}) {
    std::u32string output;
    prepare_complex_text(text, output, options);
    return output;
}

TEST(ComplexText, SplitsIntoRuns) {
    using enum RunKind;
    using Runs = std::vector<std::pair<std::u32string, RunKind>>;
    // Separators join a number or word only from within: the comma in "1,000" stays, the last one
    // splits off. Ideographs and full-width digits each form a run of their own, so that
    // neighbours of one kind are not merged. U+1002E shares its low 16 bits with the full stop and
    // would pass for punctuation if it were cut to them.
    const struct {
        std::u32string text;
        bool collapse;
        Runs runs;
    } cases[] = {
        {U"", false, {}},
        {U"1,000.5,", false, {{U"1,000.5", Number}, {U",", Punctuation}}},
        {U"'don't-", false, {{U"'", Punctuation}, {U"don't", Latin}, {U"-", Punctuation}}},
        {U"\u00E9a\u0434\u0430\u4E2D\u6587\u3002",
         false,
         {{U"\u00E9a", Latin},
          {U"\u0434\u0430", Cyrillic},
          {U"\u4E2D", Other},
          {U"\u6587", Other},
          {U"\u3002", Punctuation}}},
        {U"\U0001002E", false, {{U"\U0001002E", Other}}},
        {U"\uFF11\uFF12", false, {{U"\uFF11", Other}, {U"\uFF12", Other}}},
        {U" \t", false, {{U" ", WhiteSpace}, {U"\t", WhiteSpace}}},
        {U"a\t \n b", true, {{U"a", Latin}, {U" ", WhiteSpace}, {U"b", Latin}}},
        // ASCII and the letters beyond it in one word: "~" opens no word but goes on with one, as does the
        // last ASCII code point, and a connector between the two kinds of letter bridges them.
        {U"~a\x7F-\u00E9~b 12,5-",
         false,
         {{U"~", Punctuation},
          {U"a\x7F-\u00E9~b", Latin},
          {U" ", WhiteSpace},
          {U"12,5", Number},
          {U"-", Punctuation}}},
        {U"\u00E9-a\x80", false, {{U"\u00E9-a\x80", Latin}}},
    };
    for (const auto& row : cases) {
        std::vector<TextRun> runs;
        // None of these texts holds Arabic or Myanmar, and the result is false for each of them.
        EXPECT_FALSE(split_text_runs(row.text, runs, {.collapse = row.collapse}));
        Runs actual;
        for (const TextRun& run : runs) actual.emplace_back(run.text, run.kind);
        EXPECT_EQ(actual, row.runs);
    }
}

TEST(ComplexText, ShapesArabicByItsNeighbours) {
    // Beh shows the four forms: FE8F alone, FE91 first, FE92 between and FE90 last. Lam and alef
    // merge into one ligature, FEFB alone or FEFC after a joining letter, but a mark between them
    // keeps them apart. Alef does not join onwards, so the meem after it stands alone.
    const TextPair cases[] = {
        {U"\u0628", U"\uFE8F"},
        {U"\u0628\u0628\u0628", U"\uFE91\uFE92\uFE90"},
        {U"\u0628\u062F\u0628", U"\uFE91\uFEAA\uFE8F"},  // dal does not join to the next letter
        {U"\u0628\u064E\u0628", U"\uFE91\u064E\uFE90"},  // a mark is no obstacle
        {U"\u0628\u0621\u0628", U"\uFE8F\uFE80\uFE8F"},  // hamza is
        {U"\u0628\u0640\u0628", U"\uFE8F\u0640\uFE8F"},  // and so is tatweel
        {U"\u0644\u0627", U"\uFEFB"},
        {U"\u0633\u0644\u0627\u0645", U"\uFEB3\uFEFC\uFEE1"},
        {U"\u0644\u064E\u0627", U"\uFEDF\u064E\uFE8E"},
        {U"\u067E\u06BE", U"\uFB58\uFBAB"},
    };
    for (const auto& [logical, shaped] : cases) EXPECT_EQ(shape_arabic_run(logical), shaped);
}

// X and Y stand for two Arabic words.
std::u32string with_words(std::u32string_view pattern, std::u32string_view x, std::u32string_view y) {
    std::u32string text;
    // The view of a single character gives the three branches one common type.
    for (const char32_t& c : pattern) text += c == 'X' ? x : c == 'Y' ? y : std::u32string_view(&c, 1);
    return text;
}

TEST(ComplexText, OrdersRunsVisually) {
    // A number between Arabic words moves with them but keeps its digits in order. A bracket
    // inside the reversed stretch is mirrored, so "(X(Y" becomes "(Y)X" while the first bracket
    // stays. The last two rows differ only in the Arabic word, which is what makes the parts of
    // "1-2" change places.
    const struct {
        bool left_to_right;
        std::u32string logical, visual;
    } cases[] = {
        {true, U"abc X Y def", U"abc Y X def"},
        {true, U"X 12.5 Y", U"Y 12.5 X"},
        {true, U"(X(Y", U"(Y)X"},
        {true, U"a X 1", U"a 1 X"},
        {false, U"X abc def Y", U"Y abc def X"},
        {false, U"X (Y)", U"(Y) X"},
        {false, U"abc!", U"!abc"},
        {false, U"1-2", U"1-2"},
        {false, U"1-2X", U"X2-1"},
    };
    // The row has to be a reference into the array, because the failure message finds its index by
    // subtracting addresses.
    for (const auto& row : cases) {
        // The logical side holds base letters; the visual side holds their joined forms with the
        // last letter first.
        const std::u32string logical = with_words(row.logical, U"\u0628\u062F", U"\u0645\u0646");
        EXPECT_EQ(prepared(logical, {.left_to_right = row.left_to_right}),
                  with_words(row.visual, U"\uFEAA\uFE91", U"\uFEE6\uFEE3"))
            << &row - cases;
    }
}

TEST(ComplexText, HostOrderLeavesOnlyMyanmarToDo) {
    // The text already there must survive, which shows that the output is appended to.
    std::u32string output = U">";
    EXPECT_TRUE(prepare_complex_text(U"(\u0644\u0627 \u1000\u1031", output,
                                     {.host_order = true, .left_to_right = false}));
    // Lam and alef stay unshaped and the bracket unmirrored, although the direction is right to
    // left. Only the vowel sign U+1031 moves, to before its consonant.
    EXPECT_EQ(output, U">(\u0644\u0627 \u1031\u1000");
}

TEST(ComplexText, ReencodesMyanmar) {
    // The rule table applied by another regular-expression engine gave these.
    const TextPair cases[] = {
        {U"\u1000\u1031", U"\u1031\u1000"},
        {U"\u1004\u103A\u1039", U"\u1064"},
        {U"\u1019\u103C\u1014\u103A\u1019\u102C", U"\u103B\u1019\u1014\u1039\u1019\u102C"},
        {U"\u1000\u103B\u1031\u1038\u1007\u1030\u1038", U"\u1031\u1000\u103A\u1038\u1007\u1030\u1038"},
        {U"\u1019\u1004\u103A\u1039\u1002\u101C\u102C", U"\u1019\u1002\u1064\u101C\u102C"},
        {U"\u101E\u1000\u1039\u1000\u101B\u102C\u1007\u103A", U"\u101E\u1000\u1060\u101B\u102C\u1007\u1039"},
        {U"\u1000\u103C\u102D\u102F\u1038", U"\u1080\u1000\u102D\u1033\u1038"},
        {U"\u101C\u103D\u103E\u1010\u103A\u1010\u1031\u102C\u103A",
         U"\u101C\u108A\u1010\u1039\u1031\u1010\u102C\u1039"},
        {U"\u101B\u103E\u102D\u102F\u1037", U"\u101B\u1088\u102D\u1095"},
        {U"\u1047\u102C\u1047", U"\u101B\u102C\u1047"},
        {U"\uAA60\u1000\u1031\u1001\u1031", U"\uAA60\u1031\u1000\u1031\u1001"},
    };
    for (const auto& [unicode, zawgyi] : cases) EXPECT_EQ(prepared(unicode), zawgyi);
}

TEST(ComplexText, LongMyanmarClusterNeedsNoDeepStack) {
    // The vowel sign has to pass 50,000 medials to reach the front. Matching that used a level of
    // recursion for each of them could exhaust the stack.
    EXPECT_EQ(prepared(U"\u1000" + std::u32string(50'000, U'\u103B') + U"\u1031"),
              U"\u1031\u1000" + std::u32string(50'000, U'\u103A'));
}

}  // namespace
}  // namespace orvane
