// The forms in which pixels are handed to the host. Hosts receive these values by number.
#pragma once

#include <cstdint>

namespace orvane {

enum class TextureFormat : uint32_t {
    Rgba8,
    Rgb8,
    Etc2Rgb8,
    Etc2Rgba8,
    Bc1,
    Bc3,
    Bc7,
    Astc4x4,
    Astc5x5,
    Astc6x6,
    Astc8x8,
    Astc10x10,
    Astc12x12,
    None,
};

// The formats that a host takes as they are.
struct TextureFormatSet {
    uint32_t bits = 0;

    constexpr bool has(TextureFormat format) const {
        return format != TextureFormat::None && (bits >> static_cast<uint32_t>(format) & 1) != 0;
    }
};

// Bits of an upload's flags.
enum UploadFlag : uint32_t {
    kUploadFreesPixels = 1,  // The pixels come from ovMalloc, and the upload takes them over.
    kUploadStill = 2,        // No update will follow.
    kUploadPremultiplied = 4,
};

}  // namespace orvane
