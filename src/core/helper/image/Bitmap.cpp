/*
 * Computes the size of a picture's storage, allocates it and fills it. Both factories check the
 * dimensions before the private constructor allocates, and the block is released through ovFree by
 * the deleter.
 */
#include "core/helper/image/Bitmap.h"

#include <algorithm>
#include <cmath>

#include "common/public/km_alloc.h"

namespace orvane {
namespace {

// In the order of TextureFormat.
constexpr BlockLayout kBlockLayouts[] = {{1, 4},  {1, 3},  {4, 8},  {4, 16}, {4, 8},   {4, 16}, {4, 16},
                                         {4, 16}, {5, 16}, {6, 16}, {8, 16}, {10, 16}, {12, 16}};
// block_layout indexes the table unchecked, so the build must stop when a format is added without
// its row.
static_assert(std::size(kBlockLayouts) == static_cast<size_t>(TextureFormat::None));

float srgb_to_linear(float x) {
    return x <= 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
}

float linear_to_srgb(float y) {
    return y <= 0.0031308f ? y * 12.92f : 1.055f * std::pow(y, 1 / 2.4f) - 0.055f;
}

uint8_t multiply_in_linear_light(uint8_t color, uint8_t alpha) {
    // The cast truncates. Colour 255 at alpha 128 gives 187 here, against 128 when multiplied
    // directly in sRGB.
    return static_cast<uint8_t>(linear_to_srgb(srgb_to_linear(color / 255.0f) * alpha / 255.0f) * 255.0f);
}

}  // namespace

BlockLayout block_layout(TextureFormat format) {
    return kBlockLayouts[static_cast<size_t>(format)];
}

uint64_t texture_byte_count(TextureFormat format, uint32_t width, uint32_t height) {
    const BlockLayout block = block_layout(format);
    // Rounds up, since a partly covered block is stored whole: a side of 5 in blocks of 4 takes (5
    // + 3) / 4 = 2. The 64-bit parameter keeps the sum from wrapping.
    const auto blocks_along = [&](uint64_t side) { return (side + block.side - 1) / block.side; };
    return blocks_along(width) * blocks_along(height) * block.bytes;
}

// size_ is declared before bytes_ and so is already set when the allocation reads it; keep that
// order in the class.
Bitmap::Bitmap(TextureFormat format, uint32_t width, uint32_t height)
    : format_(format),
      width_(width),
      height_(height),
      size_(texture_byte_count(format, width, height)),
      bytes_(static_cast<uint8_t*>(ovMalloc(size_, OV_SITE))) {}

void Bitmap::Free::operator()(uint8_t* block) const {
    ovFree(block, OV_SITE);
}

std::optional<Bitmap> Bitmap::allocate(uint32_t width, uint32_t height) {
    if (!is_valid_image_size(width, height)) return std::nullopt;
    return Bitmap(TextureFormat::Rgba8, width, height);
}

std::optional<Bitmap> Bitmap::copy_of(TextureFormat format, uint32_t width, uint32_t height, ByteView data) {
    if (!is_valid_image_size(width, height) || data.size() < texture_byte_count(format, width, height)) {
        return std::nullopt;
    }
    Bitmap bitmap(format, width, height);
    // Copies just the computed size; any bytes of `data` beyond it are ignored.
    std::copy_n(data.data(), bitmap.size_, bitmap.bytes_.get());
    return bitmap;
}

void premultiply_alpha(std::span<uint8_t> pixels, bool linear_light) {
    // One to three bytes left over at the end are not touched.
    for (size_t at = 0; at + 4 <= pixels.size(); at += 4) {
        const uint8_t alpha = pixels[at + 3];
        if (alpha == 255) continue;
        for (uint8_t& color : pixels.subspan(at, 3)) {
            // Alpha 0 gives 0 either way, so it takes the cheap integer path.
            color = linear_light && alpha != 0 ? multiply_in_linear_light(color, alpha)
                                               : static_cast<uint8_t>(color * alpha / 255);
        }
    }
}

}  // namespace orvane
