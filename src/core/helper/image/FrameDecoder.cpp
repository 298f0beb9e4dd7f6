#include "core/helper/image/FrameDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "core/helper/data/DataStream.h"

// The frame-by-frame GIF reader is internal to stb_image, so its implementation is compiled here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ASSERT(condition) ((void)0)
#define STBI_MAX_DIMENSIONS static_cast<int>(orvane::kMaxImageSide)
// A damaged JPEG may have a scan use a Huffman table that the file never defines, and the decoder reads such
// a table as its memory was left. Zeroed, it decodes to nothing and stays inside its arrays.
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(block, size) std::realloc(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb/stb_image.h>

namespace orvane {

bool is_gif_data(ByteView file) {
    return file.size() >= 4 && std::ranges::equal(file.first(4), std::string_view("GIF8"));
}

namespace {

// stb_image reads the bytes missing from a file that breaks off as zeros, so a few bytes that declare a large
// image cost the whole of it. Each format here has a densest coding, and a file is refused when it declares
// more pixels than its bytes could hold at several times that density. Images up to kAlwaysDecoded pixels
// are cheap whatever their bytes, and are left to the decoder.
struct FormatDensity {
    int (*test)(stbi__context*);
    int (*info)(stbi__context*, int*, int*, int*);
    uint64_t pixels_per_byte;  // 0: the decoder refuses a file that breaks off before it allocates.
};

// In the order in which stbi_load_from_memory tries them.
constexpr FormatDensity kDensities[] = {
    {stbi__png_test, stbi__png_info, 0},
    {stbi__bmp_test, stbi__bmp_info, 16},      // no compression: at least a bit a pixel
    {stbi__gif_test, stbi__gif_info, 4096},    // a 12-bit code stands for up to 4096 pixels
    {stbi__psd_test, stbi__psd_info, 128},     // runs of 128 in two bytes
    {stbi__pic_test, stbi__pic_info, 16384},   // runs of up to 65535 in a few bytes
    {stbi__jpeg_test, stbi__jpeg_info, 1024},  // one bit at least for each block of 64
    {stbi__pnm_test, stbi__pnm_info, 2},       // a byte a pixel
    {stbi__hdr_test, stbi__hdr_info, 64},      // runs of 127 in two bytes for each of four channels
    {stbi__tga_test, stbi__tga_info, 128},     // runs of 128 in two bytes
};

constexpr uint64_t kAlwaysDecoded = uint64_t{1} << 22;

// The JPEG decoder keeps room for 256 codes in a Huffman table but stores as many as the table declares, up
// to 4080. Every segment is walked as the decoder walks them, and the bytes between them one by one, so that
// each table that it could read is seen.
bool huffman_tables_fit(ByteView file) {
    const auto byte_at = [&](size_t at) -> uint32_t { return at < file.size() ? file[at] : 0; };
    size_t at = 2;
    while (at + 1 < file.size()) {
        const uint32_t marker = byte_at(at + 1);
        // Fill bytes, markers without a length and the data of a scan.
        if (file[at] != 0xff || marker == 0xff || marker == 0x00 || marker == 0x01 || marker == 0xd8 ||
            (marker >= 0xd0 && marker <= 0xd7)) {
            ++at;
            continue;
        }
        if (marker == 0xd9) return true;
        const size_t length = byte_at(at + 2) << 8 | byte_at(at + 3);
        if (length < 2) return true;  // The decoder stops there.
        if (marker == 0xc4) {
            // One or more tables: a class and number, sixteen counts, then the codes.
            for (size_t table = at + 4, end = at + 2 + length; table < end;) {
                size_t codes = 0;
                for (size_t i = 0; i < 16; ++i) codes += byte_at(table + 1 + i);
                if (codes > 256) return false;
                table += 17 + codes;
            }
        }
        at += 2 + length;
    }
    return true;
}

}  // namespace

bool could_hold_declared_pixels(ByteView file) {
    if (file.size() > INT_MAX) return false;
    const auto length = static_cast<int>(file.size());
    for (const FormatDensity& format : kDensities) {
        stbi__context context;
        stbi__start_mem(&context, file.data(), length);
        if (!format.test(&context)) continue;
        // Reading the size reads the tables already.
        if (format.test == stbi__jpeg_test && !huffman_tables_fit(file)) return false;
        stbi__start_mem(&context, file.data(), length);
        int width = 0, height = 0, channels = 0;
        // What the decoder will refuse anyway costs nothing.
        if (!format.info(&context, &width, &height, &channels) || width <= 0 || height <= 0) return true;
        const uint64_t pixels = uint64_t(width) * uint64_t(height);
        return format.pixels_per_byte == 0 || pixels <= kAlwaysDecoded ||
               pixels <= format.pixels_per_byte * file.size();
    }
    return true;
}

std::optional<Bitmap> decode_still_image(ByteView file) {
    if (file.size() > INT_MAX || !could_hold_declared_pixels(file)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return std::nullopt;
    return Bitmap::copy_of(TextureFormat::Rgba8, width, height, {pixels.get(), size_t{4} * width * height});
}

// stb_image takes missing bytes for zeros. Feeding it through callbacks shows when it has asked for some.
struct FrameDecoder::Reader {
    explicit Reader(ByteView file) : unread(file) {
        stbi_io_callbacks callbacks{read, skip, at_end};
        stbi__start_callbacks(&context, &callbacks, this);
    }
    ~Reader() {
        for (stbi_uc* buffer : {state.out, state.background, state.history}) stbi_image_free(buffer);
    }

    ByteView take(int count) {
        const ByteView taken = unread.first(std::min<size_t>(count, unread.size()));
        unread = unread.subspan(taken.size());
        return taken;
    }

    static int read(void* user, char* out, int count) {
        auto& reader = *static_cast<Reader*>(user);
        const ByteView taken = reader.take(count);
        reader.truncated |= taken.empty();
        std::ranges::copy(taken, out);
        return static_cast<int>(taken.size());
    }
    static void skip(void* user, int count) { static_cast<Reader*>(user)->take(count); }
    static int at_end(void* user) { return static_cast<Reader*>(user)->unread.empty(); }

    ByteView unread;
    bool truncated = false;
    stbi__context context{};
    stbi__gif state{};
};

FrameDecoder::FrameDecoder(ObjectPtr<DataStream> gif) : gif_(std::move(gif)) {}

FrameDecoder::~FrameDecoder() = default;

std::optional<FrameDecoder::Frame> FrameDecoder::next_frame() {
    if (!reader_) {
        const ByteView file(gif_->data(), gif_->size());
        if (!could_hold_declared_pixels(file)) return std::nullopt;
        reader_ = std::make_unique<Reader>(file);
    }
    stbi__gif& state = reader_->state;
    const stbi_uc* pixels = stbi__gif_load_next(&reader_->context, &state, nullptr, 4, nullptr);
    // The end of the animation is reported by another pointer than that of the frame.
    if (!pixels || pixels != state.out || reader_->truncated || !is_valid_image_size(state.w, state.h)) {
        reader_.reset();
        return std::nullopt;
    }
    const auto width = static_cast<uint32_t>(state.w), height = static_cast<uint32_t>(state.h);
    return Frame{width, height, {pixels, size_t{4} * width * height}, static_cast<float>(state.delay) / 1000};
}

}  // namespace orvane
