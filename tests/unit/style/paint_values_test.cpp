/*
 * Checks how texts of CSS paint values turn into structures, and for images which address a box of
 * a given size leads to. The tests share no state: each compares parsed or blended values with
 * expected ones, mostly from a table whose text is printed when a row fails.
 */
#include <gtest/gtest.h>

#include "core/html/css/H5CssImageSource.h"
#include "core/html/css/TextShadow.h"
#include "core/html/css/background_values.h"

namespace orvane {
namespace {

constexpr auto px = H5CssLength::px;
constexpr auto percent = H5CssLength::percent;

TEST(TextShadow, ReadsOffsetsBlurAndColour) {
    const WebColor red(255, 0, 0);
    // The colour may stand before or after the lengths, and numbers without a unit count like
    // pixels. Two or three lengths are needed: with one or four the whole text is dropped for the
    // default shadow, even where a colour could be read.
    const std::pair<const char*, TextShadow> cases[] = {
        {"2px 3px", {2, 3, 0, {}}},
        {"2px 3px red", {2, 3, 0, red}},
        {"red\t2px 3px 4.5px", {2, 3, 4.5f, red}},
        {"-1px 2px red", {-1, 2, 0, red}},
        {"rgb(255, 0, 0) 1 2", {1, 2, 0, red}},
        {"2px", {}},
        {"none", {}},
        {"1 2 3 4 red", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(TextShadow::from_string(text), expected) << text;
}

TEST(TextShadow, TruncatesEachTermOfABlend) {
    const TextShadow from{3, -3, 1, WebColor(1, 0, 0, 0)};
    const TextShadow to{5, -5, 2, WebColor(255, 0, 0, 0)};
    // Each side is weighted and cut to a whole number before the sum: 3 * 0.5 gives 1 and 5 * 0.5
    // gives 2, hence 3 and not 4. Red is 0 + 127 likewise. The blur keeps its fraction.
    EXPECT_EQ(TextShadow::interpolate(from, to, 0.5f), (TextShadow{3, -3, 1.5f, WebColor(127, 0, 0, 0)}));
}

TEST(BackgroundPosition, SortsKeywordsOntoTheirAxes) {
    // An empty text gives 0% on both axes, but a single term leaves the other axis at 50%. In
    // "10px right" the keyword claims the horizontal axis, so 10px moves to the vertical one. A
    // third term is ignored.
    const std::pair<const char*, H5CssBackgroundPosition> cases[] = {
        {"", {percent(0), percent(0)}},          {"right", {percent(100), percent(50)}},
        {"bottom", {percent(50), percent(100)}}, {"center", {percent(50), percent(50)}},
        {"10px", {px(10), percent(50)}},         {"bottom left", {percent(0), percent(100)}},
        {"10px right", {percent(100), px(10)}},  {"25% 5px 9px", {percent(25), px(5)}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(H5CssBackgroundPosition::from_string(text), expected) << text;
    }
}

TEST(BackgroundSize, LeavesAMissingHeightAutomatic) {
    const auto cover = H5CssLength::from_keyword(H5CssBackgroundSize::kCover);
    EXPECT_EQ(H5CssBackgroundSize::from_string("cover"), (H5CssBackgroundSize{cover, css_length_auto}));
    EXPECT_EQ(H5CssBackgroundSize::from_string("auto 50%"),
              (H5CssBackgroundSize{css_length_auto, percent(50)}));
}

TEST(BorderImage, SpreadsShortListsOverSlicesAndRegion) {
    // Slices fill up as CSS edges do, listed here from the left: "1 2 3" is top 1, right 2, bottom
    // 3, and left copies right. The region copies only a lone first value to the second place and
    // leaves the rest 0.
    const struct {
        const char* text;
        EdgesOf<H5CssLength> slices;
        RectOf<H5CssLength> region;
    } cases[] = {
        {"", {px(0), px(0), px(0), px(0)}, {px(0), px(0), px(0), px(0)}},
        {"1", {px(1), px(1), px(1), px(1)}, {px(1), px(1), px(0), px(0)}},
        {"1 2", {px(2), px(1), px(2), px(1)}, {px(1), px(2), px(0), px(0)}},
        {"1 2 3", {px(2), px(1), px(2), px(3)}, {px(1), px(2), px(3), px(0)}},
        {"1 2 3 4 5", {px(4), px(1), px(2), px(3)}, {px(1), px(2), px(3), px(4)}},
    };
    for (const auto& [text, slices, region] : cases) {
        EXPECT_EQ(H5CssBorderImageSlice::from_string(text).edges, slices) << text;
        EXPECT_EQ(H5CssBorderImagePosition::from_string(text).region, region) << text;
    }
}

TEST(ImageSource, GivesTheAddressToLoad) {
    // Stops come out as percentages of the gradient line, so lengths need the box: 50px of 200 is
    // 25. Without a width that stop falls to 0. Without a direction the angle is 180.
    const struct {
        const char* text;
        Size box;
        const char* address;
    } cases[] = {
        {"url('a.png')", {}, "a.png"},
        // A list of layers gives its first.
        {"url(a.png), url(b.png)", {}, "a.png"},
        {"url(\"a).png\") , linear-gradient(red, blue)", {}, "a).png"},
        {"url(x(1).png), url(b.png)", {}, "x(1).png"},
        {"none", {}, ""},
        {"linear-gradient()", {}, ""},
        {"linear-gradient(red, #0000ff80)", {}, "data:image/linear-gradient,180,[ff0000ff,0000ff80],[0,100]"},
        {"linear-gradient(90deg, red 50px, blue 80%)",
         {200, 100},
         "data:image/linear-gradient,90,[ff0000ff,0000ffff],[25,80]"},
        {"linear-gradient(90deg, red 50px, blue 80%)",
         {0, 100},
         "data:image/linear-gradient,90,[ff0000ff,0000ffff],[0,80]"},
        {"linear-gradient(to right, red 50px, blue)",
         {200, 100},
         "data:image/linear-gradient,90,[ff0000ff,0000ffff],[25,100]"},
        // At right angles to the other diagonal: atan(100 / 200) from the top, whose line is 2 * 200 * 100 /
        // sqrt(200^2 + 100^2) = 178.885 long.
        {"linear-gradient(to top right, red 89.4427px, blue)",
         {200, 100},
         "data:image/linear-gradient,26.5651,[ff0000ff,0000ffff],[50,100]"},
        {"linear-gradient(to bottom left, red, blue)",
         {200, 100},
         "data:image/linear-gradient,206.565,[ff0000ff,0000ffff],[0,100]"},
        {"linear-gradient(to top left, red, blue)",
         {0, 0},
         "data:image/linear-gradient,315,[ff0000ff,0000ffff],[0,100]"},
        {"linear-gradient(90deg, red, blue), linear-gradient(90deg, lime, lime)",
         {200, 100},
         "data:image/linear-gradient,90,[ff0000ff,0000ffff],[0,100]"},
        {"url( a.png )", {}, "a.png"},
    };
    for (const auto& [text, box, address] : cases) {
        EXPECT_EQ(H5CssImageSource::from_string(text).address(box), address) << text;
    }
}

}  // namespace
}  // namespace orvane
