// Decoding of ETC2 textures, for hosts that cannot take them.
#pragma once

#include "core/helper/image/Bitmap.h"

namespace orvane {

// Both write tightly packed RGBA8. False, with nothing written, when either buffer is too short for the size.
bool etc2_rgb8_to_rgba8(uint32_t width, uint32_t height, ByteView blocks, std::span<uint8_t> pixels);
bool etc2_rgba8_to_rgba8(uint32_t width, uint32_t height, ByteView blocks, std::span<uint8_t> pixels);

}  // namespace orvane
