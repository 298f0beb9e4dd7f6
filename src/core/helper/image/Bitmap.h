// The pixels, or compressed blocks, of one picture: what every image loader produces. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/helper/image/texture_format.h"

namespace orvane {

using ByteView = std::span<const uint8_t>;

// The longest side of a texture that hosts can make.
inline constexpr uint32_t kMaxImageSide = 16384;
// The most pixels that an image may have: 256 MiB once decoded to RGBA8, which a game can still afford to
// decode and hand over. It keeps every byte count of an image, and the decoder's own sums, within 31 bits.
inline constexpr uint64_t kMaxImagePixels = uint64_t{8192} * 8192;

constexpr bool is_valid_image_size(uint64_t width, uint64_t height) {
    // Each side is checked first, so that the product cannot wrap.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

// How a format is stored: in square blocks, row after row. A plain pixel is a block of side 1.
struct BlockLayout {
    uint32_t side;
    uint32_t bytes;
};
// `format` is not None.
BlockLayout block_layout(TextureFormat format);
uint64_t texture_byte_count(TextureFormat format, uint32_t width, uint32_t height);

class Bitmap {
public:
    // Unwritten RGBA8 pixels. Nothing for a size that is not valid.
    static std::optional<Bitmap> allocate(uint32_t width, uint32_t height);
    // Nothing, too, when `data` is too short for the size.
    static std::optional<Bitmap> copy_of(TextureFormat format, uint32_t width, uint32_t height,
                                         ByteView data);

    uint32_t width() const { return width_; }
    uint32_t height() const { return height_; }
    TextureFormat format() const { return format_; }
    std::span<uint8_t> bytes() const { return {bytes_.get(), size_}; }

    bool premultiplied = false;

private:
    struct Free {
        void operator()(uint8_t* block) const;
    };

    Bitmap(TextureFormat format, uint32_t width, uint32_t height);

    TextureFormat format_;
    uint32_t width_;
    uint32_t height_;
    size_t size_;
    std::unique_ptr<uint8_t[], Free> bytes_;
};

// Multiplies the colours of RGBA8 pixels by their alpha, in sRGB or in linear light.
void premultiply_alpha(std::span<uint8_t> pixels, bool linear_light);

}  // namespace orvane
