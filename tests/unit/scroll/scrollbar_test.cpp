// The rectangles that the scrollbars draw.
#include "ScrollTest.h"

namespace orvane::test {
namespace {

// Lays out lists with scrollbars and compares the rectangles or images recorded for the bars with
// expected geometry. Plain parts are flattened to one string by parts, so position, size, colour
// and paint order are checked together, while the image tests read source and destination
// rectangles directly. The drag tests use the same string to follow the thumb as the content
// moves, stretches and bounces back.
class Scrollbars : public ScrollTest {
protected:
    // Each part as "x,y widthxheight #rrggbbaa", in paint order.
    std::string parts() {
        std::vector<std::string> texts;
        for (const OvDrawRectBuffer& part : window().records<OvDrawRectBuffer>()) {
            const auto& [x, y, width, height] = part.rect;
            const auto& [r, g, b, a] = part.color;
            // Adding 0.0 turns a negative zero into a positive one, which would otherwise print as
            // "-0" and fail the comparison.
            texts.push_back(
                string_format("%g,%g %gx%g #%02x%02x%02x%02x", x + 0.0, y + 0.0, width, height, r, g, b, a));
        }
        return join_string(texts, " | ");
    }
};

TEST_F(Scrollbars, PartsFollowTheContentAndTheirStyles) {
    constexpr const char* kDouble = "width:50px;height:200px";
    // The thumb's share of its track is the visible share of the content: 100 of 200 pixels gives
    // 50 of 100. With both bars, a corner of 6 pixels shortens the tracks to 94 and the thumbs to
    // 47. Reversed directions start at the far end. An unreadable width keeps the default, but an
    // unreadable colour paints opaque black. In the bordered case the track starts at 2 + 1 + 10 +
    // 3 = 16.
    const struct {
        const char* content;
        const char* style;
        const char* expected;
    } cases[] = {
        {"width:50px;height:100px", "", ""},
        {kDouble, "", "95,0 4x50 #7b7b7b7b"},
        {kTall, "", "95,0 4x10 #7b7b7b7b"},
        {kDouble, "flex-direction:column-reverse", "95,50 4x50 #7b7b7b7b"},
        {"width:400px", "flex-direction:row-reverse", "75,95 25x4 #7b7b7b7b"},
        {"width:200px;height:200px", "", "95,0 4x47 #7b7b7b7b | 0,95 47x4 #7b7b7b7b | 94,94 6x6 #42424242"},
        {kTallAndWide, "scrollbar-width:0", ""},
        {kTallAndWide, "overflow-style:none", ""},
        {kDouble, "scrollbar-width:wide;scrollbar-vertical-thumb-color:dim", "95,0 4x50 #000000ff"},
        {"width:50px;height:198px",
         "border:2px solid "
         "red;scrollbar-width:1em;scrollbar-color:#111111;scrollbar-vertical-track-color:#222222;"
         "scrollbar-vertical-decrement-height:10px;scrollbar-vertical-increment-height:14px;"
         "scrollbar-vertical-button-border-spacing:1px;scrollbar-vertical-button-track-spacing:3px",
         "88,2 10x96 #111111ff | 91,16 4x64 #222222ff | 90,3 6x10 #505050ff | 90,83 6x14 #505050ff | 91,16 "
         "4x34 #7b7b7b7b"},
        {"width:200px",
         "scrollbar-horizontal-track-color:#222222;scrollbar-horizontal-decrement-width:8px;"
         "scrollbar-horizontal-increment-width:12px;scrollbar-horizontal-thumb-height:2px",
         "8,94 80x6 #222222ff | 0,94 8x6 #505050ff | 88,94 12x6 #505050ff | 8,96 40x2 #7b7b7b7b"},
    };
    for (const auto& [content, style, expected] : cases) {
        show_list("", content, style);
        EXPECT_EQ(parts(), expected) << content << " in " << style;
    }
}

TEST_F(Scrollbars, APartMayBeASlicedImage) {
    // The string begins in the middle of a property name, so that it completes both the
    // "scrollbar-" and the "scroll-" spelling below.
    const std::string image = "-image:url(file://" ORVANE_SOURCE_DIR "/tests/pages/images/data/quad.png);";
    show_list("", "width:200px;height:200px",
              "scrollbar-vertical-thumb-image-slice:1;scrollbar-vertical-thumb" + image +
                  "scroll-horizontal-thumb" + image);
    host.settle();
    const auto thumbs = window().records<OvDrawImageBuffer>();
    ASSERT_EQ(thumbs.size(), 2u);
    EXPECT_EQ(std::pair(thumbs[0].destination.height, thumbs[0].nine_slice.slices.top), std::pair(47.0f, 1));
    // Without slices the source is as wide as the thumb, 47 pixels, which is more than the image's
    // 32 and makes it repeat.
    EXPECT_EQ(std::pair(thumbs[1].destination.width, thumbs[1].source.width), std::pair(47.0f, 47.0f));
}

// The horizontal thumb is 50 by 4 pixels, and the image 32 by 16.
TEST_F(Scrollbars, AnImageWithoutSlicesRepeatsAtItsSize) {
    const std::string image =
        "scroll-horizontal-thumb-image:url(file://" ORVANE_SOURCE_DIR "/tests/pages/images/data/quad.png);";
    // The source is the thumb measured in copies, times the image's size. A size of 20 applies to
    // both axes: 50 / 20 * 32 = 80 and 4 / 20 * 16 = 3.2. Rounding turns 2.5 copies into 3, hence
    // 96, and keeps at least one copy in height, hence 16. Stretching takes the whole image and
    // ignores the size.
    const std::pair<const char*, OvRect> cases[] = {
        {"", {0, 0, 50, 4}},
        {"scroll-horizontal-thumb-image-size:20", {0, 0, 80, 3.2f}},
        {"scroll-horizontal-thumb-image-size:16px 8em", {0, 0, 100, 8}},
        {"scroll-horizontal-thumb-image-repeat:stretch;scroll-horizontal-thumb-image-size:20",
         {0, 0, 32, 16}},
        {"scroll-horizontal-thumb-image-repeat:round;scroll-horizontal-thumb-image-size:20", {0, 0, 96, 16}},
    };
    for (const auto& [style, source] : cases) {
        show_list("", "width:200px", image + style);
        host.settle();
        const auto thumbs = window().records<OvDrawImageBuffer>();
        ASSERT_EQ(thumbs.size(), 1u) << style;
        const auto& [x, y, width, height] = thumbs[0].source;
        EXPECT_EQ(std::tuple(x, y, width, height),
                  std::tuple(source.x, source.y, source.width, source.height))
            << style;
        EXPECT_EQ(thumbs[0].destination.width, 50) << style;
    }

    show_list("", "width:200px", image + "scroll-horizontal-thumb-image-size:auto");
    host.settle();
    EXPECT_THAT(window().records<OvDrawImageBuffer>(), testing::IsEmpty())
        << "a copy of no size shows nothing";
}

TEST_F(Scrollbars, LieOutsideTheClipAndTheLayer) {
    show_list("", kTall, "-orvane-render-layer:composite");
    // The rectangle after the closed layer is the thumb; inside the clip it would be cut and
    // scrolled with the content.
    EXPECT_EQ(outline(), "layer( clip( ) ) rect");
}

TEST_F(Scrollbars, ADragOnTheBarDragsTheContentAndTheThumbFollows) {
    show_list("", "width:50px;height:200px");
    move_to(97, 45);
    press();
    // The bar is no handle of its own: pulling up by 40 scrolls the content down by 40, and the
    // thumb goes down by 20, since its 50 pixels of travel stand for a range of 100.
    move_by(0, -40);
    EXPECT_EQ(parts(), "95,20 4x50 #7b7b7b7b");
    move_by(0, 5000);
    release();
    host.run_frames(8);
    EXPECT_EQ(parts(), "95,0 4x50 #7b7b7b7b");
}

TEST_F(Scrollbars, AnOverscrollShortensTheThumb) {
    // The option caps the stretch at 40 however far the pointer goes, and the thumb loses length
    // while its top stays at 0.
    show_list("over_size=40", "width:50px;height:200px");
    press();
    move_by(0, 5000);
    release();
    // The thumb is a pass behind the stretch of 40 pixels, which is 20 of its own.
    EXPECT_EQ(parts(), "95,0 4x30 #7b7b7b7b");
}

}  // namespace
}  // namespace orvane::test
