// Lengths, colours, angles, shadows, images and transforms.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <functional>
#include <new>

#include "core/html/css/H5CssTransform.h"
#include "core/html/css/H5StyleSheet.h"

namespace orvane {
namespace {

using Length = H5CssLength;

// A number reads up to the first character that cannot belong to it, and the rest must be a known
// unit in lower case. So "1e3px" is 1 followed by "e3px", which is no unit, and like "10EM" it
// comes out in pixels.
TEST(Length, ReadsNumbersUnitsAndKeywords) {
    // The keyword list has the indices 0 to 2, so 7 cannot be mistaken for a match: it comes back
    // only as the default that was passed in.
    const Length fallback = Length::from_keyword(7);
    const std::pair<const char*, Length> cases[] = {
        {"12.5%", Length::percent(12.5f)},
        {"-4px", Length::px(-4)},
        {"+.5em", {0.5f, CssUnit::Em}},
        {"3vmax", {3, CssUnit::Vmax}},
        {"0none", {0, CssUnit::None}},
        {"10", Length::px(10)},
        {"10EM", Length::px(10)},
        {"10 em", Length::px(10)},
        {"1e3px", Length::px(1)},
        {"5,5px", Length::px(5)},
        {"+-3px", Length::px(0)},
        {"-webkit-fill-available", fallback},
        {"-.px", fallback},
        {"contain", Length::from_keyword(2)},
        {"calc(100% - 1px)", Length::from_keyword(0)},
        {"Auto", fallback},
        {" 1px", fallback},
        {"", fallback},
    };
    // "contain" is the third name of the list and gives 2. Names are matched with their case,
    // which is why "Auto" falls back.
    for (const auto& [text, expected] : cases) {
        EXPECT_TRUE(Length::fromString(text, "auto;cover;contain", 7) == expected) << text;
    }
    // Equality takes in the unit as well as the number, so 10px differs from 10%, and a zero
    // length differs from the keyword auto.
    EXPECT_FALSE(Length::px(10) == Length::percent(10));
    EXPECT_FALSE(Length::px(0) == css_length_auto);
}

TEST(Length, InterpolationKeepsTheUnitOfTheStart) {
    // The numbers are mixed without conversion: 50 + (10 - 50) * 0.25 = 40, still in percent.
    EXPECT_EQ(Length::interpolate(Length::percent(50), Length::px(10), 0.25f), Length::percent(40));
    // A keyword has no number to move, so the start stands even at 0.9.
    EXPECT_EQ(Length::interpolate(css_length_medium, Length::px(10), 0.9f), css_length_medium);
}

// Computed styles compare and hash lengths by their bytes, so a length must come out the same whatever the
// memory it is made in held before.
TEST(Length, EveryByteIsWrittenWhereverALengthIsMade) {
    // Builds a length in a buffer filled beforehand and returns the raw bytes. Padding that a
    // constructor leaves alone would still hold the fill.
    const auto bytes_made_over = [](unsigned char fill, auto make) {
        // Placement new needs storage aligned for the type, which a plain byte array does not
        // promise.
        alignas(Length) std::array<unsigned char, sizeof(Length)> bytes;
        bytes.fill(fill);
        make(bytes.data());
        return bytes;
    };
    const std::function<void(void*)> makers[] = {
        [](void* at) { new (at) Length(); },
        [](void* at) { new (at) Length(2.5f, CssUnit::Em); },
        [](void* at) { new (at) Length(Length::from_keyword(3)); },
        [](void* at) { new (at) Length(Length::fromString("40%")); },
    };
    for (size_t i = 0; i < std::size(makers); ++i) {
        // A byte that is not written would be 0x00 in one buffer and 0xa5 in the other, so the two
        // arrays would differ.
        EXPECT_EQ(bytes_made_over(0x00, makers[i]), bytes_made_over(0xa5, makers[i])) << i;
    }
}

TEST(Color, ReadsEveryForm) {
    // None of the readable cases gives this colour, so a text that was refused can be told from
    // one that was read as transparent, which is 0.
    constexpr uint32_t kFallback = 0x01020304;
    // The text puts alpha last and the number puts it first: "#FF000080" becomes 0x80FF0000. Short
    // forms double each digit. In rgb() numbers are clamped to 0 to 255, so 300 gives FF and -5
    // gives 00. An alpha of 0.5 is 127.5 and is cut to 7F, while a channel of 50% gives 80.
    const std::pair<const char*, uint32_t> cases[] = {
        {"#F0a", 0xFFFF00AA},
        {"#102030", 0xFF102030},
        {"#FF000080", 0x80FF0000},
        {"#F008", 0x88FF0000},
        {"#abcd", 0xDDAABBCC},
        {"#", 0},
        {"#1xzz0g", 0xFF010000},
        {"ReD", 0xFFFF0000},
        {"AliceBlue", 0xFFF0F8FF},
        {"yellowgreen", 0xFF9ACD32},
        {"transparent", 0},
        {"indigo", kFallback},
        {"IndianRed", kFallback},
        {"zzz", kFallback},
        {"", kFallback},
        {"rgb(1 2,\t3)", 0xFF010203},
        {"rgb(300, -5, 50%", 0xFFFF0080},
        {"rgb(100%, 0%, 0%)", 0xFFFF0000},
        {"rgba(50.2%, 150%, -1%, 0.5)", 0x7F80FF00},
        {"rgb(1,2)", 0},
        {"rgb(1,2,3,1)", 0},
        {"rgba(0,0,255,0.5)", 0x7F0000FF},
        {"rgba(0,0,255,2)", 0xFF0000FF},
        {"rgba(0,0,255)", 0xFF0000FF},
        {"RGB(1,2,3)", 0},
        {"hsl(120, 100%, 50%)", 0xFF00FF00},
        {"hsl(360, 100%, 50%)", 0xFFFF0000},
        {"hsl(30, 100%, 50%)", 0xFFFF7F00},
        {"hsl(90, 100%, 50%)", 0xFF7FFF00},
        {"hsl(180, 100%, 25%)", 0xFF007F7F},
        {"hsl(-120, 100%, 50%)", 0xFF7F7F7F},
        {"hsla(240, 100%, 50%, 0.25)", 0x3F0000FF},
        {"hsla(0, 0%, 0%)", 0},
    };
    for (const auto& [text, argb] : cases) {
        // An unknown name returns the fallback, but a function with the wrong number of arguments,
        // such as "rgb(1,2)", returns 0 instead.
        EXPECT_EQ(WebColor::from_string(text, WebColor::from_argb(kFallback)).argb(), argb) << text;
    }
}

TEST(Color, TellsColorsAmongTokens) {
    // A leading "#" or "rgb" is enough here, whatever follows, so a true answer does not promise
    // that from_string can read the token. A name has to match as a whole: "nav" is refused below.
    for (const char* text : {"#xyz", "RGBfoo", "Navy"}) EXPECT_TRUE(WebColor::is_color(text)) << text;
    for (const char* text : {"hsl(0,0%,0%)", "12px", "nav", ""})
        EXPECT_FALSE(WebColor::is_color(text)) << text;
}

TEST(Color, InterpolationTruncatesEachShare) {
    // Both shares are cut before they are added. Blue is 255 at both ends, yet 127.5 is cut to 127
    // twice and the sum is 254. Alpha loses nothing: 50 + 100 = 150.
    EXPECT_EQ(WebColor::interpolate({255, 0, 255, 100}, {0, 255, 255, 200}, 0.5f),
              WebColor(127, 127, 254, 150));
}

TEST(SmallValues, AnglesAndKeyframeOffsets) {
    // Results are in radians. The unit is required, so a bare "45" gives 0, and it has to be all
    // that follows the number, so "1degdeg" gives 0 too.
    const std::pair<const char*, float> angles[] = {
        {"90deg", 1.5707962f}, {"100grad", 1.5707962f}, {"2rad", 2}, {"0.5turn", kCssPi}, {"45", 0},
        {"1degdeg", 0}};
    for (const auto& [text, radians] : angles)
        EXPECT_FLOAT_EQ(H5CssAngle::from_string(text).value, radians) << text;

    // Offsets are fractions of the animation: 12.5% is 0.125. The words match in either case, and
    // a number without a percent sign counts as 0.
    const std::pair<const char*, float> offsets[] = {
        {"FROM", 0}, {"To", 1}, {"12.5%", 0.125f}, {"0.5", 0}, {"25%, 50%", 0.0025f}};
    for (const auto& [text, offset] : offsets)
        EXPECT_FLOAT_EQ(parse_keyframe_offset(text).value, offset) << text;
}

TEST(SmallValues, KeyframeValues) {
    const Length zero = css_length_zero;
    const WebColor red(255, 0, 0);
    const auto px = Length::px;
    // The colour and "inset" may stand anywhere among the lengths, which fill offset x, offset y,
    // blur and spread in the order they come. The commas and blanks inside rgba() must not split
    // the shadow. A single length is too few and gives an empty shadow.
    const std::pair<const char*, H5CssBoxShadow> shadows[] = {
        {"2px red 3px", {false, px(2), px(3), zero, zero, red}},
        {"1px 2px 3px 4px rgba(0, 0, 0, 0.5) inset", {true, px(1), px(2), px(3), px(4), {0, 0, 0, 127}}},
        {"1px 1px red, 2px 2px blue", {false, zero, zero, zero, zero, red}},
        {"1px", {false, zero, zero, zero, zero, {}}},
    };
    for (const auto& [text, shadow] : shadows)
        EXPECT_TRUE(H5CssBoxShadow::from_string(text) == shadow) << text;

    // The width keeps its number whatever the unit, so 2pt is 2. Without a colour the whole stroke
    // is dropped, as the next line shows.
    EXPECT_EQ(TextStroke::from_string("2pt red"), (TextStroke{2, red}));
    EXPECT_EQ(TextStroke::from_string("2pt"), TextStroke{});
    // 70000 does not fit in a short and wraps: 70000 - 65536 = 4464.
    EXPECT_EQ(H5CssNumber<short>::from_string("70000").value, 4464);
    EXPECT_EQ(H5CssPosition::from_string("fixed").value, H5CssPosition::Fixed);
    // Keywords are compared with their case, and one that is not recognised gives Visible.
    EXPECT_EQ(H5CssVisibility::from_string("HIDDEN").value, H5CssVisibility::Visible);
}

TEST(ImageValue, Url) {
    // Blanks around the quotes are dropped and those inside are kept. One quote is taken from each
    // end, and the two need not be of the same kind. The last parenthesis closes the url, so a
    // name may contain a pair of its own.
    const std::pair<const char*, const char*> cases[] = {{"url('a.png\")", "a.png"},
                                                         {"url( a.png )", "a.png"},
                                                         {"url(\t' a b.png '\n)", " a b.png "},
                                                         {"url(x(1).png)", "x(1).png"},
                                                         {"url(')", ""},
                                                         {"a.png", ""}};
    for (const auto& [text, url] : cases) EXPECT_EQ(H5StyleSheet::parse_css_url(text), url) << text;
}

TEST(ImageValue, LinearGradient) {
    constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;
    const auto at = Length::percent;
    // Without a direction the angle is half a turn, which is downwards. The first stop defaults to
    // 0%, the last to 100%, and one between them is spaced evenly, so black lands on 50%. A
    // position that is written stays as it is, even in pixels. Reading ends where the first
    // gradient closes.
    const struct {
        const char* arguments;
        float angle;
        std::vector<std::pair<uint32_t, Length>> stops;
    } cases[] = {
        {"red", kCssPi, {{kRed, at(0)}}},
        {"red 10px, blue", kCssPi, {{kRed, Length::px(10)}, {kBlue, at(100)}}},
        {"90deg, red, black , blue", kCssPi / 2, {{kRed, at(0)}, {kBlack, at(50)}, {kBlue, at(100)}}},
        {"rgb(255, 0, 0) 20%, rgb(0, 0, 255)", kCssPi, {{kRed, at(20)}, {kBlue, at(100)}}},
        {"to right, red, blue", kCssPi / 2, {{kRed, at(0)}, {kBlue, at(100)}}},
        {" to  top , red", 0, {{kRed, at(0)}}},
        {"to left, red", kCssPi * 1.5f, {{kRed, at(0)}}},
        {"to bottom left, red", kCssPi * 1.25f, {{kRed, at(0)}}},
        {"to right right, red, blue", kCssPi, {{kBlack, css_length_auto}, {kRed, at(50)}, {kBlue, at(100)}}},
        {"to, red", kCssPi, {{kBlack, at(0)}, {kRed, at(100)}}},
        {"90deg, red, blue), linear-gradient(lime, black", kCssPi / 2, {{kRed, at(0)}, {kBlue, at(100)}}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.arguments);
        H5CssLinearGradient gradient;
        ASSERT_TRUE(H5StyleSheet::parse_linear_gradient(
            "linear-gradient(" + std::string(expected.arguments) + ")", gradient));
        EXPECT_FLOAT_EQ(gradient.angle.value, expected.angle);
        std::vector<std::pair<uint32_t, Length>> stops;
        for (const H5CssColorStop& stop : gradient.stops)
            stops.emplace_back(stop.color.argb(), stop.position);
        EXPECT_EQ(stops, expected.stops);
    }
    // A gradient needs at least one stop and its closing parenthesis; otherwise the parse returns
    // false.
    for (const char* text : {"linear-gradient()", "linear-gradient(,)", "linear-gradient(red", "none"}) {
        H5CssLinearGradient gradient;
        EXPECT_FALSE(H5StyleSheet::parse_linear_gradient(text, gradient)) << text;
    }
}

// The sides differ so that a mixed-up axis shows: 50% is 100 across and 50 down.
H5CssTransform transform_of(std::string_view text) {
    return H5CssTransform::parse({200, 100}, text);
}

void expect_matrix(const H5CssTransform& transform, const Matrix2D& e) {
    const Matrix2D& m = transform.matrix();
    EXPECT_THAT((std::vector{m.a, m.b, m.c, m.d, m.tx, m.ty}),
                testing::Pointwise(testing::FloatNear(1e-4f), std::vector{e.a, e.b, e.c, e.d, e.tx, e.ty}));
    // Whole turns leave the six numbers as they were, so they are kept apart and must match
    // exactly.
    EXPECT_EQ(m.turns, e.turns);
}

TEST(Transform, ComposesFunctions) {
    // Functions that cannot be read are skipped one by one. Order matters: a translation after
    // rotateZ(90deg) is itself turned, so 10 along x ends up as 10 along y.
    const std::pair<const char*, Matrix2D> cases[] = {
        {"none", {}},
        {"perspective(1px) scale() matrix(1, 0, 0, 1, 5) rotate(45)", {}},
        {"translate(50%)", {1, 0, 0, 1, 100, 0}},
        {"translate3d(10px, 50%, 3px)", {1, 0, 0, 1, 10, 50}},
        {"translateY(2em) translatey(5px)", {1, 0, 0, 1, 5, 2}},
        {"scale(2) scaleX(3)", {6, 0, 0, 2, 0, 0}},
        {"scale(12.5%, 3)", {0.12f, 0, 0, 3, 0, 0}},
        {"skewX(45deg)", {1, 0, 1, 1, 0, 0}},
        {"skew(0deg, 45deg)", {1, 1, 0, 1, 0, 0}},
        {"translate(10px) rotate(90deg)", {0, 1, -1, 0, 10, 0}},
        {"rotateZ(90deg) translate(10px)", {0, 1, -1, 0, 0, 10}},
        {"rotate(-720deg)", {1, 0, 0, 1, 0, 0, -2}},
        {"matrix(1 2 3 4 5 6)", {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& [text, matrix] : cases) {
        SCOPED_TRACE(text);
        expect_matrix(transform_of(text), matrix);
    }
    // The six numbers equal the identity here; only the count of turns tells the two apart.
    EXPECT_FALSE(transform_of("rotate(360deg)") == H5CssTransform());
}

TEST(Transform, TransitionTurnsByTheWrittenAngle) {
    for (int degrees : {90, 180, -180, 181, 270, 360, 540, -540, 720, 900}) {
        SCOPED_TRACE(degrees);
        const H5CssTransform end = transform_of("rotate(" + std::to_string(degrees) + "deg)");
        // A tenth of the written angle: 720 degrees must give 72, though its matrix alone looks
        // like no rotation, and 181 must give 18.1 rather than turn back the shorter way.
        const float angle = static_cast<float>(degrees) * 0.1f / 180 * kCssPi;
        expect_matrix(H5CssTransform::interpolate({}, end, 0.1f),
                      {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0});
    }
}

TEST(Transform, InterpolatesDecomposedParts) {
    const auto halfway = [](const char* from, const char* to) {
        return H5CssTransform::interpolate(transform_of(from), transform_of(to), 0.5f);
    };
    expect_matrix(halfway("scale(0)", "translate(10px, 20px) scale(2, 4)"), {0.5f, 0, 0, 1, 5, 10});
    // Both ends are mirrored. Averaging the entries would give (-1 + 1) / 2 = 0 on both axes and
    // flatten the shape, while the expected matrix keeps the determinant of -1.
    expect_matrix(halfway("scale(-1, 1)", "scale(1, -1)"), {0, -1, -1, 0, 0, 0});
}

TEST(Transform, ANumberThatIsNoneOrOverflowsGivesNone) {
    // 1e39 is beyond the range of a float, and 1e30 * 1e30 overflows only in the product. One bad
    // number voids the whole list, so the last case loses its valid translation too.
    for (const char* text : {"scale(nan)", "scale(inf, 1)", "matrix(1, 0, 0, 1, nan, 0)", "scale(1e39)",
                             "scale(1e30) scale(1e30)", "translate(10px) scale(nan)"}) {
        SCOPED_TRACE(text);
        expect_matrix(transform_of(text), {});
    }
    // 1e38 still fits in a float and is kept, but a transition towards it gives the identity
    // instead of numbers that are not finite.
    const H5CssTransform huge = transform_of("matrix(1e38, 0, 0, 1e38, 0, 0)");
    expect_matrix(huge, {1e38f, 0, 0, 1e38f, 0, 0});
    expect_matrix(H5CssTransform::interpolate({}, huge, 0.5f), {});
}

TEST(Transform, Origin) {
    // A missing part is the centre, and a third one is ignored. Keywords find their own axis, so
    // "bottom 10px" means 10 across and the full height of 100 down, the same as "10px bottom".
    const std::pair<const char*, Point> cases[] = {
        {"", {100, 50}},           {"10px", {10, 50}},         {"right 25% 3px", {200, 25}},
        {"center", {100, 50}},     {"top right", {200, 0}},    {"bottom", {100, 100}},
        {"left\ncenter", {0, 50}}, {"10px bottom", {10, 100}}, {"bottom 10px", {10, 100}}};
    for (const auto& [text, point] : cases) {
        EXPECT_EQ(H5CssTransformOrigin::from_string(text).resolve({200, 100}), point) << text;
    }
}

TEST(Matrix, InverseAndBounds) {
    const Matrix2D matrix{0, 2, -2, 0, 10, 20};
    // The point (3, 4) maps to x = -2 * 4 + 10 = 2 and y = 2 * 3 + 20 = 26, and the inverse has to
    // bring it back.
    EXPECT_EQ(matrix.inverse().map(matrix.map({3, 4})), (Point{3, 4}));
    // The corners map to (10, 20), (10, 30), (4, 20) and (4, 30), so the box starts at (4, 20) and
    // is 6 by 10.
    EXPECT_EQ(matrix.map_bounds({0, 0, 5, 3}), (Rect{4, 20, 6, 10}));
    // The determinant is 0, so no real inverse exists; the one returned sends this point to the
    // origin.
    EXPECT_EQ((Matrix2D{0, 0, 0, 1, 5, 5}).inverse().map({7, 7}), Point{});
}

}  // namespace
}  // namespace orvane
