// Still WebP images.
#pragma once

#include "core/helper/image/Bitmap.h"

namespace orvane {

std::optional<Bitmap> webp_decode(ByteView file);

}  // namespace orvane
