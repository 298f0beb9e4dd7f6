/*
 * Checks place_background_image against worked placements: the part of the box that gets painted,
 * and the part of the image's repeated pattern that fills it, counted in image pixels. One table
 * runs through the repeat modes, and a second test covers a tile too small to draw.
 */
#include "core/html/window/background_tiling.h"

#include <gtest/gtest.h>

namespace orvane {

TEST(BackgroundTiling, PlacesATenPixelImageInTwentyPixelTiles) {
    using enum BackgroundRepeat;
    // With tiles twice the image's size, source values are half the box's. A position of -45
    // leaves the box's top 5 pixels into a tile, so the source starts at 2.5; INT32_MIN leaves 8,
    // so 4. A position at the box's far edge gives nothing, even with Repeat.
    const struct {
        BackgroundRepeat repeat;
        IntPoint position;
        std::optional<BackgroundPlacement> expected;
    } cases[] = {
        {Repeat, {-5, 0}, {{{0, 0, 100, 50}, {2.5, 0, 50, 25}}}},
        {Repeat, {5, -45}, {{{0, 0, 100, 50}, {7.5, 2.5, 50, 25}}}},
        {Repeat, {INT32_MIN, 0}, {{{0, 0, 100, 50}, {4, 0, 50, 25}}}},
        {RepeatX, {5, 10}, {{{0, 10, 100, 20}, {7.5, 0, 50, 10}}}},
        {RepeatY, {-5, 0}, {{{0, 0, 15, 50}, {2.5, 0, 7.5, 25}}}},
        {NoRepeat, {90, 0}, {{{90, 0, 10, 20}, {0, 0, 5, 10}}}},
        {NoRepeat, {-25, 0}, std::nullopt},
        {Repeat, {100, 0}, std::nullopt},
    };
    for (const auto& [repeat, position, expected] : cases) {
        SCOPED_TRACE(testing::Message() << int(repeat) << " at " << position.x << "," << position.y);
        const auto placement = place_background_image({.box = {0, 0, 100, 50},
                                                       .repeat = repeat,
                                                       .tile_size = {20, 20},
                                                       .image_size = {10, 10},
                                                       .position_x = position.x,
                                                       .position_y = position.y});
        ASSERT_EQ(placement.has_value(), expected.has_value());
        if (!expected) continue;
        EXPECT_EQ(placement->destination, expected->destination);
        EXPECT_EQ(placement->source, expected->source);
    }
}

TEST(BackgroundTiling, ATileBelowOnePixelShowsNothing) {
    EXPECT_FALSE(place_background_image({.box = {0, 0, 9, 9}, .tile_size = {0.5, 9}, .image_size = {9, 9}}));
}

}  // namespace orvane
