// ".astc" files, and the decoding of ASTC blocks for hosts that cannot take them.
#pragma once

#include "core/helper/image/Bitmap.h"

namespace orvane {

struct AstcImage {
    TextureFormat format;
    uint32_t width;
    uint32_t height;
    ByteView blocks;  // In the caller's bytes.
};

// Only flat images with square blocks of a side that TextureFormat names.
std::optional<AstcImage> astc_parse(ByteView file);
std::optional<Bitmap> astc_decode_rgba(const AstcImage& image);

}  // namespace orvane
