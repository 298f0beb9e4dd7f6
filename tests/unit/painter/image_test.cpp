// How orvane-host draws image records, pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/Painter.h"

namespace host {
namespace {

using Picture = std::vector<std::string>;

// A picture is rows of letters; '.' is transparent.
constexpr std::pair<char, uint32_t> kPalette[] = {{'.', 0},          {'r', 0xFFFF0000}, {'g', 0xFF00FF00},
                                                  {'b', 0xFF0000FF}, {'w', 0xFFFFFFFF}, {'k', 0xFF000000}};

// Every letter must be in kPalette, since the lookup result is dereferenced unchecked, and every
// row must be as long as the first, which sets the width.
Texture texture_of(const Picture& picture) {
    std::vector<uint8_t> rgba;
    for (const std::string& row : picture) {
        for (char letter : row) {
            const uint32_t argb =
                std::ranges::find(kPalette, letter, &std::pair<char, uint32_t>::first)->second;
            // Palette colours are ARGB words but the texture takes bytes in R, G, B, A order, so
            // 'r', 0xFFFF0000, becomes FF 00 00 FF.
            for (int shift : {16, 8, 0, 24}) rgba.push_back(static_cast<uint8_t>(argb >> shift));
        }
    }
    Texture texture(picture[0].size(), picture.size(), OV_TEXTURE_RGBA8, 0);
    texture.set_pixels(rgba);
    return texture;
}

// The record is taken by value, so the texture id and identity matrix set here leave the caller's
// copy alone. The target is exactly the size of the destination, which should therefore start at
// 0, 0.
Picture draw_image(const Picture& source, OvDrawImageBuffer image) {
    image.texture_id = 1;
    image.matrix = {1, 0, 0, 1, 0, 0};
    Resources resources;
    resources.textures.emplace(1, texture_of(source));
    const Texture target(image.destination.width, image.destination.height, OV_TEXTURE_RGBA8, 0);
    const Context cr(cairo_create(target.surface()));
    Painter(cr.get(), resources).paint({{OV_CMD_IMAGE, image}});

    cairo_surface_flush(target.surface());
    // Cairo's 32-bit pixels are native-endian ARGB words, so they compare directly with the
    // palette, and rows have no padding, so one pointer walks them all.
    const auto* pixel = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target.surface()));
    Picture result(target.height());
    for (std::string& row : result) {
        for (int x = 0; x < target.width(); ++x) {
            const auto* entry = std::ranges::find(kPalette, *pixel++, &std::pair<char, uint32_t>::second);
            // Only exact colours get a letter; a blended or rounded pixel shows as '?' and fails
            // the comparison.
            row += entry == std::end(kPalette) ? '?' : entry->first;
        }
    }
    return result;
}

// Multiplying by white changes nothing, so this tint keeps the source colours.
constexpr OvColor kWhite{255, 255, 255, 255};

TEST(Images, RepeatFromTheSourceOffset) {
    const OvDrawImageBuffer image{
        .destination = {0, 0, 5, 3}, .source = {1, 0, 5, 3}, .repeat = OV_REPEAT, .tint = kWhite};
    // Five columns from x = 1 of a three-wide texture read 1, 2, 0, 1, 2, and the third row wraps
    // to the first.
    EXPECT_EQ(draw_image({"rgb", "w.k"}, image), (Picture{"gbrgb", ".kw.k", "gbrgb"}));
}

TEST(Images, TintMultipliesExceptForACanvas) {
    OvDrawImageBuffer image{.destination = {0, 0, 3, 1}, .source = {0, 0, 3, 1}, .tint = {255, 0, 0, 255}};
    // Green times red leaves opaque black.
    EXPECT_EQ(draw_image({"wg."}, image), Picture{"rk."});
    image.element_id = 1;
    image.element.kind_mask = OV_KIND_CANVAS;
    EXPECT_EQ(draw_image({"wg."}, image), Picture{"wg."});
}

TEST(Images, NineSlicesKeepTheirCorners) {
    OvDrawImageBuffer image{.destination = {0, 0, 6, 4},
                            .source = {0, 0, 4, 3},
                            .nine_slice = {OV_SLICE_ROUND, OV_SLICE_BORDER_ONLY, {1, 1, 1, 1}},
                            .tint = kWhite,
                            .border_widths = {1, 1, 1, 1}};
    // The four pixels between the corners hold the two-pixel middle "gb" exactly twice, and the
    // centre stays transparent.
    EXPECT_EQ(draw_image({"rgbw", "kwwb", "wkrg"}, image), (Picture{"rgbgbw", "k....b", "k....b", "wkrkrg"}));

    image.source.width = 3;
    image.nine_slice = {OV_SLICE_STRETCH, OV_SLICE_FILL, {1, 1, 1, 1}};
    // Slices measure the source and border widths the destination: the one-pixel left column is
    // drawn two wide, leaving 6 - 2 - 1 = 3 for the stretched middle.
    image.border_widths.left = 2;
    EXPECT_EQ(draw_image({"rgb", "kwr", "gbk"}, image), (Picture{"rrgggb", "kkwwwr", "kkwwwr", "ggbbbk"}));
}

}  // namespace
}  // namespace host
