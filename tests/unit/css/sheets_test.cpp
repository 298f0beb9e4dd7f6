// Selectors, media queries and style sheets.
#include <gmock/gmock.h>

#include "core/html/css/H5CssTransform.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/css/IStyleSheetOwner.h"
#include "css_test_support.h"

namespace orvane {
namespace {

using testing::ElementsAre;

// Each condition as <name, a sign for its test, value>.
std::string describe(const H5CssElementSelector& compound) {
    std::string text = compound.tag;
    for (const H5CssAttributeSelector& condition : compound.conditions) {
        // The sign is picked by the enumerator's number, so reordering the enum changes the
        // expected texts below: the first five signs are attribute tests, then : marks a
        // pseudo-class and @ a pseudo-element. A suffix test for .png on c reads <c$.png>.
        text +=
            "<" + condition.name + "?=*^$:@"[static_cast<int>(condition.condition)] + condition.value + ">";
    }
    return text;
}

std::string describe(const H5CssSelector& selector) {
    // The chain hangs to the left: right is the last compound, and left leads to what stands
    // before it. For a > b ~ c the outer node holds c and ~, and its left holds b and >.
    if (!selector.left) return describe(selector.right);
    return describe(*selector.left) + " " + "_>+~"[static_cast<int>(selector.combinator)] + " " +
           describe(selector.right);
}

std::vector<std::string> describe(H5StyleSheet::SelectorSpan selectors) {
    std::vector<std::string> texts;
    for (const auto& selector : selectors) texts.push_back(describe(*selector));
    return texts;
}

struct RecordingOwner final : IStyleSheetOwner {
    void add_font_face(std::string_view family, std::string_view url, std::string_view weight,
                       std::string_view style) override {
        font_faces.push_back(join_string(
            {std::string(family), std::string(url), std::string(weight), std::string(style)}, "|"));
    }
    void add_media_query_list(const ObjectPtr<H5MediaQueryList>& list) override {
        media_lists.push_back(list);
    }
    void convert_media_length(H5CssLength& length) override {
        // An em counts as 16px, so (max-width: 120em) is 1920px and just holds at the width in
        // kScreen. Other units pass unchanged.
        if (length.unit == CssUnit::Em) length = H5CssLength::px(length.value * 16);
    }

    std::vector<std::string> font_faces;
    std::vector<ObjectPtr<H5MediaQueryList>> media_lists;
};

// The first four numbers are the page's width and height, then the device's. Their shapes differ,
// 16:9 against 4:3, so a query that reads the wrong pair is noticed.
constexpr H5MediaFeatures kScreen{MediaType::Screen, 1920, 1080, 1024, 768, 32, 0, 0, 5};

H5StyleSheet sheet_of(std::string_view text, IStyleSheetOwner* owner = nullptr) {
    H5StyleSheet sheet;
    sheet.parse_stylesheet(text, "http://127.0.0.1/css/page.css", owner);
    return sheet;
}

TEST(Selector, ParsesChainsAndConditions) {
    // Tags are put in lower case, while classes and ids keep theirs. An unclosed bracket or
    // parenthesis runs to the end of the text instead of failing: nth-child(2 .b takes .b into its
    // argument.
    const std::pair<const char*, const char*> cases[] = {
        {"div\n  p", "div _ p"},
        {"a+b ~ c >d", "a + b ~ c > d"},
        {"div >", "div _ >"},
        {"DIV.Menu.b#Main", "div<class=Menu><class=b><id=Main>"},
        {"a:Hover:not(.x > .y).z", "a<pseudo:hover><pseudo:not(.x > .y)><class=z>"},
        {"p:before::AFTER", "p<pseudo@before><pseudo-el@after>"},
        {"[ A ][b= Y ][c~='a b'x][d*=1]", "<a?><b=Y><c*a b><d*1>"},
        {"[a|=en][b^=x][c$=\".png\"][d=]", "<a^en><b^x><c$.png><d=>"},
        {"[a~b][a!=b][open", "<a?b><a!=b><open?>"},
        {"a:nth-child(2 .b", "a<pseudo:nth-child(2 .b>"},
    };
    for (const auto& [text, expected] : cases) {
        H5CssSelector selector;
        EXPECT_TRUE(selector.parse(text)) << text;
        EXPECT_EQ(describe(selector), expected);
    }
    for (const char* text : {"", " ", "a "}) EXPECT_FALSE(H5CssSelector().parse(text)) << text;
}

TEST(Selector, ReadsPseudoClassArguments) {
    const auto compound =
        H5CssSelector::parse_compound(":last-child:nth-of-type(2N + 1):not(p.x):lang( en ):hover");
    ASSERT_EQ(compound.conditions.size(), 5u);
    // last-child is held as a formula too: step 0 and offset 1 mean the first position, counted
    // from the end.
    EXPECT_EQ(compound.conditions[0].nth, (NthFormula{0, 1}));
    EXPECT_EQ(compound.conditions[1].pseudo_class, PseudoClass::NthOfType);
    EXPECT_EQ(compound.conditions[1].nth, (NthFormula{2, 1}));
    EXPECT_EQ(describe(*compound.conditions[2].negated), "p<class=x>");
    EXPECT_EQ(compound.conditions[3].language, "en");
    EXPECT_EQ(compound.conditions[4].pseudo_class, PseudoClass::State);

    // The second text lists the matching positions from 1 to 6. For 3n - 1, n = 1 and 2 give 2 and
    // 5; for -n+2, n = 0 and 1 give 2 and 1. 0 and an empty text match nothing.
    const std::pair<const char*, const char*> formulas[] = {
        {"odd", "135"},   {"even", "246"},  {"3", "3"}, {"n+4", "456"}, {"-n+2", "12"},
        {"-2n+5", "135"}, {"3n - 1", "25"}, {"0", ""},  {"", ""}};
    for (const auto& [text, expected] : formulas) {
        std::string positions;
        for (int position = 1; position <= 6; ++position) {
            if (parse_nth_formula(text).matches(position)) positions += std::to_string(position);
        }
        EXPECT_EQ(positions, expected) << text;
    }
}

TEST(Selector, Specificity) {
    // The numbers count ids, then classes with attributes and pseudo parts, then tags. [id=x] is
    // an attribute test and so counts in the middle. div#a.b.c d has one id, two classes and two
    // tags.
    const std::pair<const char*, Specificity> cases[] = {{"*", {}},
                                                         {"ul li", {0, 0, 2}},
                                                         {"[id=x]", {0, 1, 0}},
                                                         {"a:hover::before", {0, 2, 1}},
                                                         {"div#a.b.c d", {1, 2, 2}}};
    for (const auto& [text, expected] : cases) {
        H5CssSelector selector;
        selector.parse(text);
        selector.calc_specificity();
        EXPECT_EQ(selector.specificity, expected) << text;
    }
}

TEST(MediaQuery, EvaluatesAgainstTheFeatures) {
    RecordingOwner owner;
    const auto applies = [&](const char* text) {
        const auto list = H5MediaQueryList::create_from_string(text, &owner);
        list->apply_media_features(kScreen);
        return list->applies();
    };
    // A comma means or, so print, screen holds through its second part. not turns round the whole
    // query: max-width: 1px fails here, so screen and (max-width: 1px) fails and its negation
    // holds.
    for (const char* text :
         {"only screen", "not print", "foo", "print, screen", "(MIN-WIDTH: 1920PX)", "(width)",
          "(max-width: 120em)", "(height: 1080)", "(device-width: 1024px) and (max-device-height: 768)",
          "(orientation: landscape)", "(aspect-ratio: 16 / 9)", "(max-device-aspect-ratio: 4/3)",
          "(resolution: 2dpcm)", "(min-color: 8)", "(unknown: 1)", "(min-orientation: portrait)",
          "not screen and (max-width: 1px)", "("}) {
        EXPECT_TRUE(applies(text)) << text;
    }
    for (const char* text :
         {"print", "not screen", "print and (min-width: 1px)", "(min-width: 1921px)", "(max-width: 1919px)",
          "(width) and (monochrome)", "(color-index)", "(resolution)", "(orientation: portrait)",
          "(min-device-aspect-ratio: 16/9)", "(min-aspect-ratio: 4/0)"}) {
        EXPECT_FALSE(applies(text)) << text;
    }
    // No text means no list, so a caller has to allow for null.
    EXPECT_EQ(H5MediaQueryList::create_from_string("", nullptr), nullptr);
}

TEST(MediaQuery, ReportsOnlyChanges) {
    const auto list = H5MediaQueryList::create_from_string("screen", nullptr);
    EXPECT_FALSE(list->applies());
    // The return value says whether the result changed, not whether it holds: going from screen to
    // print makes it false and returns true.
    EXPECT_TRUE(list->apply_media_features(kScreen));
    EXPECT_FALSE(list->apply_media_features(kScreen));
    EXPECT_TRUE(list->apply_media_features({MediaType::Print}));
}

TEST(StyleSheet, SkipsWhatItCannotUse) {
    // Skipped blocks are measured by their braces, so the b{c:d} inside a ends before e is read.
    // An unclosed comment or block takes the rest of the text with it, while a stray closing brace
    // or an empty selector leaves its neighbours standing.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"a{} /* b{} */ c{} /* d{}", {"a", "c"}},
        {"a{} //**/* b{} */ c{}", {"a", "c"}},
        {"@charset 'x'; @import url(x.css); p{}", {"p"}},
        {"a, , b{} c{", {"a", "b"}},
        {"a{ b{c:d} } e{}", {"a", "e"}},
        {"} a, b{} c{}", {"a", "b", "c"}},
        {"@MEDIA screen{a{}} @page{b{}} @media screen{c{}} d{}", {"c", "d"}},
        {"@media screen{ a{top:1}", {}},
    };
    for (const auto& [text, selectors] : cases)
        EXPECT_EQ(describe(sheet_of(text).all_selectors()), selectors) << text;
}

TEST(StyleSheet, SelectorsShareTheirRuleAndInnermostMediaList) {
    RecordingOwner owner;
    const H5StyleSheet sheet =
        sheet_of("@media print{ a, b{top:1} @media screen{c{}} } @media tv{} d{}", &owner);
    const auto& selectors = sheet.all_selectors();
    ASSERT_EQ(selectors.size(), 4u);
    EXPECT_EQ(selectors[0]->style, selectors[1]->style);
    // Lists arrive in the order of their blocks, and @media tv, having no rule, is not reported.
    EXPECT_THAT(owner.media_lists, ElementsAre(selectors[1]->media, selectors[2]->media));
    // The selectors hold the same list objects as the owner, so applying the features here is
    // enough to change what they report.
    for (const auto& list : owner.media_lists) list->apply_media_features(kScreen);
    EXPECT_FALSE(selectors[0]->media_applies());
    // c follows its innermost list alone: screen holds, though the print block around it does not.
    EXPECT_TRUE(selectors[2]->media_applies());
    EXPECT_TRUE(selectors[3]->media_applies());
}

TEST(StyleSheet, IndexesAndSortsSelectors) {
    H5StyleSheet sheet = sheet_of("p.a#b{} x p{} p{} y p{} .a.c{} *{} [id=b]{} :hover{}");
    // Puts lower specificity first and keeps source order between equals, so x p stands before y
    // p.
    sheet.sort_selectors();
    EXPECT_THAT(describe(sheet.selectors_for_tag("p")),
                ElementsAre("p", "x _ p", "y _ p", "p<class=a><id=b>"));
    // p.a#b is filed under its tag, its class and its id, while all_selectors() still counts it
    // once. A selector that starts with neither tag, class nor id, such as [id=b], goes to the
    // others.
    EXPECT_THAT(describe(sheet.selectors_for_class("a")),
                ElementsAre("<class=a><class=c>", "p<class=a><id=b>"));
    EXPECT_THAT(describe(sheet.selectors_for_id("b")), ElementsAre("p<class=a><id=b>"));
    EXPECT_THAT(describe(sheet.selectors_for_tag("*")), ElementsAre("*"));
    EXPECT_THAT(describe(sheet.other_selectors()), ElementsAre("<id=b>", "<pseudo:hover>"));
    EXPECT_TRUE(sheet.selectors_for_class("A").empty());
    EXPECT_EQ(sheet.all_selectors().size(), 8u);
}

TEST(StyleSheet, KnowsWhetherARuleTellsSiblingsApart) {
    // True for rules whose match depends on an element's neighbours: structural pseudo-classes and
    // the + and ~ combinators, wherever in the chain they stand. The search also has to go into
    // :not(), and into one nested in another.
    for (const auto& [text, tells] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"p{} .a .b{} a>b{} :hover{} b:not(.x){} :lang(en){} p::before{} [data-x]{}", false},
             {"b:nth-child(2){}", true},
             {"b:nth-last-of-type(2n){}", true},
             {".a:first-child .b{}", true},
             {"b:only-of-type{}", true},
             {"a + b{}", true},
             {"a ~ b{}", true},
             {"a + b c{}", true},
             {"b:not(:last-child){}", true},
             {"b:not(.x:not(:first-of-type)){}", true},
         }) {
        EXPECT_EQ(sheet_of(text).tells_siblings_apart(), tells) << text;
    }
    H5StyleSheet sheet = sheet_of("p{}");
    sheet.append(sheet_of("a + b{}"));
    EXPECT_TRUE(sheet.tells_siblings_apart());
    // Starts again from a plain sheet, so that the check after the second parse can't pass on the
    // answer left by append().
    sheet = sheet_of("p{}");
    sheet.parse_stylesheet("b:last-child{}");
    EXPECT_TRUE(sheet.tells_siblings_apart());
}

TEST(StyleSheet, PageRulesOutrankTheAppendedDefaults) {
    H5StyleSheet sheet = sheet_of("@keyframes k{to{}}");
    sheet.append(sheet_of("@keyframes k{} @keyframes other{}"));
    sheet.append(H5StyleSheet::make_default());
    sheet.parse_stylesheet("body{overflow:hidden}");
    sheet.sort_selectors();

    const auto body = sheet.selectors_for_tag("body");
    ASSERT_EQ(body.size(), 2u);
    // With equal specificity the source order decides, so the page's hidden comes after the
    // default scroll and wins when the styles are combined in turn.
    EXPECT_EQ(texts_of(*body[0]->style).at("overflow"), "scroll");
    EXPECT_EQ(texts_of(*body[1]->style).at("overflow"), "hidden");
    EXPECT_EQ(sheet.keyframes().size(), 2u);
    // The sheet's own k stands: the appended one is empty, yet one keyframe is left.
    EXPECT_EQ(sheet.keyframes().at("k").keyframes.size(), 1u);
}

TEST(StyleSheet, Keyframes) {
    const H5StyleSheet sheet = sheet_of(
        "@keyframes k{to{color:red}} @animationclip k { 0%{top:1;left:1} 50%{right:2} FROM{top:3} to {top:4} "
        "}");
    const H5CssKeyframes& rule = sheet.keyframes().at("k");
    // Four, not five: the second rule of the same name replaces the first instead of adding to it.
    ASSERT_EQ(rule.keyframes.size(), 4u);
    EXPECT_EQ(rule.keyframes[1].offset.value, 0.5f);
    // Keyframes at the same offset merge in source order: 0% gives top 1 and left 1, then FROM
    // sets top to 3. The wider range below adds 50% and to.
    EXPECT_EQ(texts_of(rule.merge_range(0, 0)), (DeclarationTexts{{"top", "3"}, {"left", "1"}}));
    EXPECT_EQ(texts_of(rule.merge_range(0, 1)),
              (DeclarationTexts{{"top", "4"}, {"left", "1"}, {"right", "2"}}));
}

TEST(StyleSheet, FontFaces) {
    // The expected fields are family, address, weight and style. A field that wasn't taken arrives
    // empty, and for the address that is the sheet's own, which is what an empty reference
    // resolves to.
    const std::pair<const char*, const char*> cases[] = {
        {"\n\tfont-family : 'A B' ;\nsrc: url(\"../a.ttf\") format('truetype'); font-weight: bold "
         ";font-style:italic;",
         "A B|http://127.0.0.1/a.ttf|bold|italic"},
        {"font-family: A; src: url('a.ttf'); font-weight: bold\n", "|http://127.0.0.1/css/page.css||"},
        {"font-family: 'A'; font-family: 'B', serif; src: url(a.ttf) x", "A|http://127.0.0.1/css/page.css||"},
    };
    for (const auto& [body, expected] : cases) {
        RecordingOwner owner;
        sheet_of("@font-face {" + std::string(body) + "}", &owner);
        EXPECT_THAT(owner.font_faces, ElementsAre(expected)) << body;
    }
}

TEST(HostileText, LongDataUrlSurvivesWhole) {
    on_small_stack([] {
        // Over five million characters against a stack of 512 KiB: one call frame per character
        // would not fit.
        const std::string url = "url(\"data:image/png;base64," + std::string(5 << 20, 'A') + "\")";
        const H5StyleSheet sheet =
            sheet_of("a{border-image:" + url + " 3; background: red " + url + "; /**/}");
        const H5Style& style = *sheet.all_selectors().at(0)->style;
        // Testing the comparison with EXPECT_TRUE keeps a failure from printing megabytes of text.
        EXPECT_TRUE(style.find(atoms::kBorderImageSource)->value() == url);
        EXPECT_TRUE(style.find(atoms::kBackgroundImage)->value() == url);
        // Seven characters go: five for the opening with its quote, and two for the closing quote
        // and parenthesis.
        EXPECT_EQ(H5StyleSheet::parse_css_url(url).size(), url.size() - 7);
    });
}

// A parser that is quadratic here runs for minutes, and one that recurses overflows the stack.
TEST(HostileText, RepeatedOpeningsAreReadInOnePass) {
    for (const char* piece :
         {"(", "[", "{", "}", "/* ", "url(", "a(,", "a(b)", "linear-gradient(", "@media{", ":not(", "a "}) {
        SCOPED_TRACE(piece);
        on_small_stack([piece] {
            const std::string text = repeated(piece, 100'000);
            H5Style style = style_of(text);
            style.add_property(atoms::kBorderImage, text);
            // None of these openings makes a usable image, so the source falls back to none.
            EXPECT_EQ(style.find(atoms::kBorderImageSource)->value(), "none");

            H5CssLinearGradient gradient;
            // The results from here on are dropped: finishing on the small stack is what counts.
            H5StyleSheet::parse_linear_gradient("(" + text + ")", gradient);
            // The added braces give nested openings their ends, so the reader has to come back out
            // of the depth as well as go in.
            sheet_of(text + repeated("}", 100'000) + "@keyframes k{" + text + "{}}");
            H5CssSelector::parse_compound(text + repeated(")", 100'000));
            H5MediaQueryList::create_from_string(text, nullptr);
            WebColor::from_string(text);
            H5CssTimingFunction::from_string(text);
            H5CssTransform::parse({10, 10}, text);
        });
    }
}

TEST(HostileText, OverlongSelectorsAreRefused) {
    // Exactly the limit is still accepted, with one compound for each a.
    EXPECT_EQ(sheet_of(repeated("a ", H5CssSelector::kMaxCompounds) + "{}").all_selectors().size(), 1u);
    EXPECT_TRUE(sheet_of(repeated("a ", 100'000) + "{}").all_selectors().empty());
}

}  // namespace
}  // namespace orvane
