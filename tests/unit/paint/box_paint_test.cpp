/*
 * Shows small pages and checks the geometry, corner radii and colours in the draw commands
 * recorded for them. Boxes are compared in their own coordinates, with the offset read from the
 * matrix. The closing test skips the page and calls the background placement directly.
 */
#include <cmath>

#include "PaintTest.h"
#include "core/html/layout/background_placement.h"

namespace orvane::test {
namespace {

auto is_rect(float x, float y, float width, float height) {
    return testing::FieldsAre(x, y, width, height);
}

// Allows for rounding in computed radii and offsets, whereas is_rect compares exactly.
auto is_point(float x, float y) {
    return testing::FieldsAre(testing::FloatEq(x), testing::FloatEq(y));
}

}  // namespace

class BoxPaint : public PaintTest {};

TEST_F(BoxPaint, BackgroundAndClipLieInsideTheBorders) {
    show(
        "<div style='width:50px;height:40px;overflow:hidden;border:2.9px solid blue;border-left-width:6px;"
        "border-radius:22px'><span></span></div>");
    const auto border = window().records<OvDrawBorderBuffer>().at(0);
    EXPECT_THAT(border.box, is_rect(0, 0, 50, 40));
    EXPECT_EQ(border.left.width, 6u);
    // Border widths lose their fraction: 2.9 becomes 2.
    EXPECT_EQ(border.top.width, 2u);
    EXPECT_THAT(border.radii.top_left, is_point(22, 20));  // At most half the box.

    const auto background = window().records<OvDrawRectBuffer>().at(0);
    // The extra parentheses keep the macro from splitting the braces at the comma.
    EXPECT_THAT((OvPoint{background.matrix.e, background.matrix.f}), is_point(6, 2));
    // 50 - 6 - 2 = 42 wide and 40 - 2 - 2 = 36 high.
    EXPECT_THAT(background.rect, is_rect(0, 0, 42, 36));
    // Inner radii start from the declared 22, not the capped 20: 22 - 6 = 16 across and 22 - 2 =
    // 20 down.
    EXPECT_THAT(background.radii.top_left, is_point(16, 20));
    EXPECT_THAT(background.radii.bottom_right, is_point(20, 20));

    const auto clip = window().records<OvPushClipBuffer>().at(0);
    EXPECT_THAT((OvPoint{clip.page_matrix.e, clip.page_matrix.f}), is_point(6, 2));
    EXPECT_THAT(clip.rect, is_rect(0, 0, 42, 36));
}

TEST_F(BoxPaint, AShadowSpreadsItsBoxAndItsCorners) {
    show(
        "<div style='box-shadow:1px 2px 3px 4px blue;border:0px solid blue;border-radius:8px 2px 0px "
        "0px'></div>");
    const auto shadow = window().records<OvDrawBoxShadowBuffer>().at(0);
    // Offset less spread gives 1 - 4 = -3 and 2 - 4 = -2; the spread on both sides gives 20 + 2 *
    // 4 = 28.
    EXPECT_THAT(shadow.box, is_rect(-3, -2, 28, 28));
    EXPECT_EQ(shadow.blur, 3);
    // A radius of at least the spread grows by all of it, 8 + 4; a smaller one grows by less, and
    // a square corner stays square.
    EXPECT_THAT(shadow.radii.top_left, is_point(12, 12));
    EXPECT_THAT(shadow.radii.top_right, is_point(5.5, 5.5));  // 2 + 4 * (1 + (2 / 4 - 1)^3)
    EXPECT_THAT(shadow.radii.bottom_right, is_point(0, 0));
}

TEST_F(BoxPaint, OpacityMultipliesDownTheTreeButSparesShadowsAndFixedElements) {
    show(
        "<div style='opacity:0.5;height:50px'>"
        "<div style='opacity:0.5;border:1px solid blue;box-shadow:1px 1px blue'>t</div>"
        "<text style='opacity:0.5'>u</text>"
        "<div style='position:fixed'></div></div>");
    std::vector<int> alphas;
    for (const auto& rect : window().records<OvDrawRectBuffer>()) alphas.push_back(rect.color.a);
    // 255 * 0.5 = 127.5 and 255 * 0.25 = 63.75, both cut down. The fixed box keeps 255 although it
    // sits inside the half-transparent one.
    EXPECT_THAT(alphas, testing::ElementsAre(127, 63, 255));
    EXPECT_EQ(window().records<OvDrawBorderBuffer>().at(0).top.color.a, 63);
    EXPECT_EQ(window().records<OvDrawTextBuffer>().at(0).color.a, 63);
    EXPECT_EQ(window().records<OvDrawTextBuffer>().at(1).color.a, 63);
    EXPECT_EQ(window().records<OvDrawBoxShadowBuffer>().at(0).color.a, 255);
}

TEST_F(BoxPaint, AHiddenFirstChildOfARowAlignedByBaselinesLeavesEveryMatrixFinite) {
    show(
        "<div style='flex-direction:row;align-items:baseline;width:200px;height:auto'>"
        "<div id='a1' style='width:auto;height:auto'><div style='display:none'></div>Label</div>"
        "<div style='width:auto;height:auto;font-size:20px'>Big</div></div>");
    std::vector<float> values;
    for (const host::Command& command : window().frame) {
        std::visit(
            [&](const auto& record) {
                // Record types without a matrix are passed over at compile time.
                if constexpr (requires { record.matrix; }) {
                    const OvMatrix& m = record.matrix;
                    values.insert(values.end(), {m.a, m.b, m.c, m.d, m.e, m.f});
                }
            },
            command.record);
    }
    // Each() also holds for an empty list, so without this check a frame that drew nothing would
    // pass.
    ASSERT_THAT(values, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(values, testing::Each(testing::Truly([](float value) { return std::isfinite(value); })));
}

// The image is 200 by 100 in a box of 100 by 100. Cover keeps it at full size and centres it at
// (100 - 200) / 2 = -50; contain halves it. For 25% the height 12.5 is cut to 12 before placing,
// so y is (100 - 12) / 2 = 44, while x is 37.5 cut to 37.
TEST(BackgroundPlacement, SizesAndPlacesATile) {
    const struct {
        const char* size;
        const char* position;
        Size tile;
        int x, y;
    } cases[] = {
        {"auto", "", {200, 100}, 0, 0},
        {"cover", "50% 50%", {200, 100}, -50, 0},
        {"contain", "right bottom", {100, 50}, 0, 50},
        {"auto 25px", "3px 4px", {50, 25}, 3, 4},
        {"25%", "50% 50%", {25, 12}, 37, 44},
        {"10px 30%", "", {10, 30}, 0, 0},
    };
    for (const auto& each : cases) {
        const H5CssBackground background{.position = H5CssBackgroundPosition::from_string(each.position),
                                         .size = H5CssBackgroundSize::from_string(each.size)};
        BackgroundPaint paint{.box = {0, 0, 100, 100}};
        place_background_image(background, {200, 100}, paint);
        EXPECT_EQ(paint.tile_size, each.tile) << each.size;
        EXPECT_EQ(std::pair(paint.position_x, paint.position_y), std::pair(each.x, each.y)) << each.size;
    }
}

}  // namespace orvane::test
