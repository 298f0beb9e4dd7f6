/*
 * Reads ".astc" files and decodes LDR ASTC blocks to RGBA8 through astcenc. astc_parse copies no
 * block data: the AstcImage it returns points into the caller's file, which has to outlive it.
 * astc_decode_rgba also takes images built elsewhere, so it checks the block data against the size
 * itself. It then uses the decoder kept for that block size, under that decoder's own lock.
 */
#include "core/helper/image/astc.h"

#include <astcenc.h>

#include <algorithm>
#include <mutex>

namespace orvane {
namespace {

constexpr uint8_t kAstcMagic[] = {0x13, 0xAB, 0xA1, 0x5C};
constexpr size_t kAstcHeaderSize = 16;
// shared_astc_decoder uses a format's place in this list as the index of its decoder.
constexpr TextureFormat kAstcFormats[] = {TextureFormat::Astc4x4,   TextureFormat::Astc5x5,
                                          TextureFormat::Astc6x6,   TextureFormat::Astc8x8,
                                          TextureFormat::Astc10x10, TextureFormat::Astc12x12};

using AstcContext = std::unique_ptr<astcenc_context, decltype(&astcenc_context_free)>;

AstcContext make_astc_decoder(uint32_t block_side) {
    astcenc_config config;
    astcenc_context* context = nullptr;
    const bool made = astcenc_config_init(ASTCENC_PRF_LDR, block_side, block_side, 1, ASTCENC_PRE_FASTEST,
                                          ASTCENC_FLG_DECOMPRESS_ONLY, &config) == ASTCENC_SUCCESS &&
                      astcenc_context_alloc(&config, 1, &context) == ASTCENC_SUCCESS;
    return {made ? context : nullptr, astcenc_context_free};
}

// Making a decoder takes far longer than decoding an icon, so each block size keeps its own.
struct SharedAstcDecoder {
    std::mutex lock;
    AstcContext context{nullptr, astcenc_context_free};
};

// The format has to be one of kAstcFormats, since the place where the search stops is used as the
// index without a check.
SharedAstcDecoder& shared_astc_decoder(TextureFormat format) {
    static SharedAstcDecoder decoders[std::size(kAstcFormats)];
    return decoders[std::ranges::find(kAstcFormats, format) - kAstcFormats];
}

}  // namespace

std::optional<AstcImage> astc_parse(ByteView file) {
    if (file.size() < kAstcHeaderSize || !std::ranges::equal(file.first(4), kAstcMagic)) return std::nullopt;
    // Sizes are little-endian: the bytes 0x2C, 0x01, 0x00 give 44 + 256 = 300.
    const auto u24_at = [&](size_t at) -> uint32_t {
        return file[at] | file[at + 1] << 8 | file[at + 2] << 16;
    };
    const uint8_t block_width = file[4], block_height = file[5], block_depth = file[6];
    // A depth of 0 is let through as flat, for the block as well as for the image.
    if (block_width != block_height || block_depth > 1 || u24_at(13) > 1) return std::nullopt;

    for (const TextureFormat format : kAstcFormats) {
        if (block_layout(format).side == block_width) {
            return AstcImage{format, u24_at(7), u24_at(10), file.subspan(kAstcHeaderSize)};
        }
    }
    return std::nullopt;
}

std::optional<Bitmap> astc_decode_rgba(const AstcImage& image) {
    if (image.blocks.size() < texture_byte_count(image.format, image.width, image.height))
        return std::nullopt;
    std::optional<Bitmap> bitmap = Bitmap::allocate(image.width, image.height);
    if (!bitmap) return std::nullopt;

    SharedAstcDecoder& shared = shared_astc_decoder(image.format);
    const std::lock_guard guard(shared.lock);
    AstcContext& decoder = shared.context;
    // Made on first use; after a failure the pointer stays null and the next call tries again.
    if (!decoder) decoder = make_astc_decoder(block_layout(image.format).side);
    if (!decoder) return std::nullopt;
    astcenc_decompress_reset(decoder.get());

    // astcenc takes an array of pointers, one for each depth slice; a flat image has just this
    // one.
    void* slice = bitmap->bytes().data();
    astcenc_image output{image.width, image.height, 1, ASTCENC_TYPE_U8, &slice};
    constexpr astcenc_swizzle kRgba{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    const astcenc_error result =
        astcenc_decompress_image(decoder.get(), image.blocks.data(), image.blocks.size(), &output, &kRgba, 0);
    return result == ASTCENC_SUCCESS ? std::move(bitmap) : std::nullopt;
}

}  // namespace orvane
