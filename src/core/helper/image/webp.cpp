/*
 * Decodes a WebP file to RGBA8 through libwebp: the header gives the size, a Bitmap is allocated
 * for it, and the pixels are written straight into that, rows tightly packed.
 */
#include "core/helper/image/webp.h"

#include <webp/decode.h>

namespace orvane {

std::optional<Bitmap> webp_decode(ByteView file) {
    int width = 0, height = 0;
    if (!WebPGetInfo(file.data(), file.size(), &width, &height)) return std::nullopt;
    std::optional<Bitmap> bitmap =
        Bitmap::allocate(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    if (!bitmap) return std::nullopt;
    const std::span<uint8_t> pixels = bitmap->bytes();
    if (!WebPDecodeRGBAInto(file.data(), file.size(), pixels.data(), pixels.size(), width * 4))
        return std::nullopt;
    return bitmap;
}

}  // namespace orvane
