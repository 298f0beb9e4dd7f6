/*
 * Turns a KTX2 file in memory into a Bitmap in a format that the host takes. The header is checked
 * by hand before libktx may load the file. Basis data is then transcoded, to one of the host's
 * compressed formats where that works and to RGBA otherwise. The resulting Vulkan format is mapped
 * to a TextureFormat, and the base image is copied as it is or converted to RGBA8. Transcoding
 * runs one call at a time, under a lock.
 */
#include "core/helper/image/ktx/ktx2.h"

#include <ktx.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "core/helper/image/astc.h"
#include "core/helper/image/etc2.h"

namespace orvane {
namespace {

constexpr uint8_t kKtx2Identifier[] = {0xAB, 'K', 'T', 'X', ' ', '2', '0', 0xBB, '\r', '\n', 0x1A, '\n'};

// ---- The container ----

struct KtxHeader {
    uint8_t identifier[12];
    uint32_t vk_format, type_size, width, height, depth, layers, faces, levels, supercompression;
    uint32_t descriptor_offset, descriptor_size, key_values_offset, key_values_size;
    uint64_t global_data_offset, global_data_size;
};
// 12 + 13 * 4 + 2 * 8 = 80 leaves no padding, so the file's bytes can be copied straight over the
// struct.
static_assert(sizeof(KtxHeader) == 80);

struct KtxLevel {
    uint64_t offset, size, inflated_size;
};

// libktx allocates whatever the header asks for, before it finds that the file is too short.
bool has_sound_header(ByteView file) {
    constexpr uint64_t kBasisHeaderSize = 20;
    // Subtracting keeps a huge offset or size from wrapping: in a file of 100 bytes, offset 90 and
    // size 20 fail because 20 > 10.
    const auto holds = [&](uint64_t offset, uint64_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    KtxHeader header;
    if (!holds(0, sizeof header)) return false;
    std::memcpy(&header, file.data(), sizeof header);
    // KTX2 gives a one-dimensional texture a height of 0, which counts as 1 here.
    if (!holds(header.descriptor_offset, header.descriptor_size) ||
        !holds(header.key_values_offset, header.key_values_size) ||
        !holds(header.global_data_offset, header.global_data_size) ||
        !is_valid_image_size(header.width, std::max(header.height, 1u))) {
        return false;
    }

    if (header.supercompression == KTX_SS_BASIS_LZ && header.global_data_size < kBasisHeaderSize)
        return false;

    // An absent dimension is stored as 0 and counts as 1. The limit is tested after each factor,
    // since the full product could wrap 64 bits and look small.
    uint64_t texels = header.width;
    for (const uint32_t factor : {header.height, header.depth, header.layers, header.faces}) {
        texels *= std::max(factor, 1u);
        if (texels > kMaxImagePixels) return false;
    }
    // A level count of 0 still has one entry. A count far too high ends the loop at the first
    // entry that lies outside the file.
    for (uint64_t index = 0; index < std::max(header.levels, 1u); ++index) {
        KtxLevel level;
        const uint64_t at = sizeof header + index * sizeof level;
        if (!holds(at, sizeof level)) return false;
        std::memcpy(&level, &file[at], sizeof level);
        if (!holds(level.offset, level.size) || level.inflated_size > kMaxImagePixels * 4) return false;
    }
    return true;
}

using KtxTexture = std::unique_ptr<ktxTexture2, decltype(&ktxTexture2_Destroy)>;

KtxTexture ktx_create_from_memory(ByteView file) {
    ktxTexture2* texture = nullptr;
    const bool made =
        has_sound_header(file) &&
        ktxTexture2_CreateFromMemory(file.data(), file.size(), KTX_TEXTURE_CREATE_LOAD_IMAGE_DATA_BIT,
                                     &texture) == KTX_SUCCESS;
    return {made ? texture : nullptr, ktxTexture2_Destroy};
}

// Empty when the texture's data ends before the image does.
ByteView ktx_image(ktxTexture2& texture, uint32_t level, uint32_t layer, uint32_t face) {
    ktx_size_t offset = 0;
    if (ktxTexture2_GetImageOffset(&texture, level, layer, face, &offset) != KTX_SUCCESS) return {};
    const ktx_size_t size = ktxTexture_GetImageSize(ktxTexture(&texture), level);
    if (offset > texture.dataSize || size > texture.dataSize - offset) return {};
    return {texture.pData + offset, size};
}

struct VulkanFormats {
    uint32_t first, last;
    TextureFormat format;
};

// Both ends belong to a range: 148 is Etc2Rgb8, while 149 falls into a gap and gives None. Linear
// and sRGB variants share an entry, so the TextureFormat no longer tells them apart.
constexpr VulkanFormats kVulkanFormats[] = {
    {37, 43, TextureFormat::Rgba8},       {23, 29, TextureFormat::Rgb8},
    {147, 148, TextureFormat::Etc2Rgb8},  {151, 152, TextureFormat::Etc2Rgba8},
    {131, 132, TextureFormat::Bc1},       {137, 138, TextureFormat::Bc3},
    {145, 146, TextureFormat::Bc7},       {157, 158, TextureFormat::Astc4x4},
    {161, 162, TextureFormat::Astc5x5},   {165, 166, TextureFormat::Astc6x6},
    {171, 172, TextureFormat::Astc8x8},   {179, 180, TextureFormat::Astc10x10},
    {183, 184, TextureFormat::Astc12x12},
};

TextureFormat ktx_format_class(uint32_t vk_format) {
    for (const auto& [first, last, format] : kVulkanFormats) {
        if (vk_format >= first && vk_format <= last) return format;
    }
    return TextureFormat::None;
}

// ---- Basis Universal ----

struct TranscodeTarget {
    ktx_transcode_fmt_e target;
    TextureFormat format;
    bool keeps_alpha;
};

// In the order of preference.
constexpr TranscodeTarget kTranscodeTargets[] = {
    {KTX_TTF_ETC1_RGB, TextureFormat::Etc2Rgb8, false}, {KTX_TTF_ETC2_RGBA, TextureFormat::Etc2Rgba8, true},
    {KTX_TTF_BC1_RGB, TextureFormat::Bc1, false},       {KTX_TTF_BC3_RGBA, TextureFormat::Bc3, true},
    {KTX_TTF_BC7_RGBA, TextureFormat::Bc7, true},
};

// Only ETC1S stays compressed.
ktx_transcode_fmt_e ktx_choose_transcode_target(const ktxTexture2& texture, TextureFormatSet host_formats) {
    // The first word is the descriptor's total size; the basic block starts after it.
    const uint32_t* descriptor = texture.pDfd + 1;
    if (KHR_DFDVAL(descriptor, MODEL) != KHR_DF_MODEL_ETC1S) return KTX_TTF_RGBA32;
    // ETC1S stores a second channel as a second sample. With one sample the 0 matches neither
    // channel tested below. GGG counts as alpha too, because a target without alpha would lose it.
    const uint32_t second_channel =
        KHR_DFDSAMPLECOUNT(descriptor) == 2 ? KHR_DFDSVAL(descriptor, 1, CHANNELID) : 0;
    const bool has_alpha =
        second_channel == KHR_DF_CHANNEL_ETC1S_AAA || second_channel == KHR_DF_CHANNEL_ETC1S_GGG;
    // For an image with alpha and a host that takes Etc2Rgb8 and Bc7, the first entry is passed
    // over because it would drop the alpha, and the BC7 one is chosen.
    for (const auto& [target, format, keeps_alpha] : kTranscodeTargets) {
        if (host_formats.has(format) && (keeps_alpha || !has_alpha)) return target;
    }
    return KTX_TTF_RGBA32;
}

// The transcoder reads every UASTC image without looking at the size of the data.
bool holds_every_image(ktxTexture2& texture) {
    if (texture.supercompressionScheme == KTX_SS_BASIS_LZ) return true;
    for (uint32_t level = 0; level < texture.numLevels; ++level) {
        // The depth of a 3D texture halves with each level, 8 slices leaving 2 at level 2, while a
        // cube map has faces instead. The images of a level lie one after another, so if the last
        // one fits, so do the others.
        const uint32_t slices = std::max(texture.baseDepth >> level, texture.numFaces);
        if (ktx_image(texture, level, texture.numLayers - 1, slices - 1).empty()) return false;
    }
    return true;
}

bool ktx_transcode_with_fallback(ktxTexture2& texture, ktx_transcode_fmt_e target) {
    if (!holds_every_image(texture)) return false;
    // libktx fills the transcoder's tables on first use, without a lock.
    static std::mutex transcoder_lock;
    const std::lock_guard guard(transcoder_lock);

    const ktx_error_code_e result = ktxTexture2_TranscodeBasis(&texture, target, 0);
    // These results can mean that the transcoder cannot produce this target, so RGBA32 is tried
    // once. Other errors, or a refusal of RGBA32 itself, are final.
    const bool target_refused =
        result == KTX_INVALID_OPERATION || result == KTX_INVALID_VALUE || result == KTX_TRANSCODE_FAILED;
    if (!target_refused || target == KTX_TTF_RGBA32) return result == KTX_SUCCESS;
    return ktxTexture2_NeedsTranscoding(&texture) &&
           ktxTexture2_TranscodeBasis(&texture, KTX_TTF_RGBA32, 0) == KTX_SUCCESS;
}

// ---- Conversion ----

bool rgb8_to_rgba8(uint32_t width, uint32_t height, ByteView rgb, std::span<uint8_t> rgba) {
    // The caller has to check both buffers' sizes. The constant result lets this function share a
    // pointer type with the ETC2 ones.
    for (size_t pixel = 0; pixel < size_t{width} * height; ++pixel) {
        std::copy_n(&rgb[pixel * 3], 3, &rgba[pixel * 4]);
        rgba[pixel * 4 + 3] = 255;
    }
    return true;
}

std::optional<Bitmap> convert_to_rgba8(TextureFormat format, uint32_t width, uint32_t height, ByteView data) {
    // Relies on the ASTC formats following the others in the enum. None lies beyond them, so
    // ktx2_decode rules it out first.
    if (format >= TextureFormat::Astc4x4) return astc_decode_rgba({format, width, height, data});
    const auto convert = format == TextureFormat::Rgb8        ? rgb8_to_rgba8
                         : format == TextureFormat::Etc2Rgb8  ? etc2_rgb8_to_rgba8
                         : format == TextureFormat::Etc2Rgba8 ? etc2_rgba8_to_rgba8
                                                              : nullptr;
    if (!convert || data.size() < texture_byte_count(format, width, height)) return std::nullopt;
    std::optional<Bitmap> bitmap = Bitmap::allocate(width, height);
    return bitmap && convert(width, height, data, bitmap->bytes()) ? std::move(bitmap) : std::nullopt;
}

}  // namespace

bool is_ktx2_data(ByteView file) {
    return file.size() >= sizeof kKtx2Identifier &&
           std::ranges::equal(file.first(sizeof kKtx2Identifier), kKtx2Identifier);
}

std::optional<Bitmap> ktx2_decode(ByteView file, TextureFormatSet host_formats) {
    const KtxTexture texture = ktx_create_from_memory(file);
    if (!texture) return std::nullopt;
    // Transcoding replaces the descriptor that says so.
    const bool premultiplied = ktxTexture2_GetPremultipliedAlpha(texture.get());
    if (ktxTexture2_NeedsTranscoding(texture.get()) &&
        !ktx_transcode_with_fallback(*texture, ktx_choose_transcode_target(*texture, host_formats))) {
        return std::nullopt;
    }

    // Read only now, because transcoding sets vkFormat to that of the target.
    const TextureFormat format = ktx_format_class(texture->vkFormat);
    if (format == TextureFormat::None) return std::nullopt;
    const auto make = host_formats.has(format) ? Bitmap::copy_of : convert_to_rgba8;
    std::optional<Bitmap> bitmap =
        make(format, texture->baseWidth, texture->baseHeight, ktx_image(*texture, 0, 0, 0));
    // A host that takes only Bc3 gets nothing for an RGB8 file: the conversion gives Rgba8, which
    // is refused here.
    if (!bitmap || !host_formats.has(bitmap->format())) return std::nullopt;
    bitmap->premultiplied = premultiplied;
    return bitmap;
}

}  // namespace orvane
