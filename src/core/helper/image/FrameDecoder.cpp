#include "core/helper/image/FrameDecoder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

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

// stb_image reads each run-length coded scanline of a Radiance file until it is full. Past the end of the
// file it reads zeros, and a zero is a run that adds nothing: 2.27 loops for ever there. A file whose coded
// scanlines break off is refused. The header is read as the decoder reads it, with its own functions.
bool hdr_scanlines_complete(ByteView file) {
    stbi__context context;
    stbi__start_mem(&context, file.data(), static_cast<int>(file.size()));
    char buffer[STBI__HDR_BUFLEN];
    stbi__hdr_gettoken(&context, buffer);  // The identifier, which the test has read.
    while (stbi__hdr_gettoken(&context, buffer)[0] != 0) {
    }
    char* token = stbi__hdr_gettoken(&context, buffer);
    if (std::strncmp(token, "-Y ", 3) != 0) return true;  // What the decoder refuses costs nothing.
    const long height = std::strtol(token + 3, &token, 10);
    while (*token == ' ') ++token;
    if (std::strncmp(token, "+X ", 3) != 0) return true;
    const long width = std::strtol(token + 3, nullptr, 10);
    // Flat pixels, read as zeros past the end like the other formats, and sizes that the decoder refuses.
    if (width < 8 || width >= 32768 || height <= 0 || !is_valid_image_size(width, height)) return true;
    const auto left = [&] { return context.img_buffer_end - context.img_buffer; };
    for (long row = 0; row < height; ++row) {
        if (left() < 4) return false;
        const int c1 = stbi__get8(&context), c2 = stbi__get8(&context), high = stbi__get8(&context);
        // From here the decoder reads flat pixels from the start; a wrong length it refuses.
        if (c1 != 2 || c2 != 2 || (high & 0x80)) return true;
        if ((high << 8 | stbi__get8(&context)) != width) return true;
        for (int channel = 0; channel < 4; ++channel) {
            for (long filled = 0; filled < width;) {
                if (left() < 1) return false;
                int count = stbi__get8(&context);
                const bool run = count > 128;
                if (run) count -= 128;
                if (count > width - filled) return true;
                if (left() < (run ? 1 : count)) return false;
                stbi__skip(&context, run ? 1 : count);
                filled += count;
            }
        }
    }
    return true;
}

bool is_binary_pnm(ByteView file) {
    return file.size() >= 2 && file[0] == 'P' && (file[1] == '5' || file[1] == '6');
}

// Binary PGM and PPM, of 8 or 16 bits a sample, are read here: stb_image 2.27 converts 16-bit samples
// with its 8-bit conversion when asked for another channel count, reading past its buffer, and reads a
// file that breaks off as zeros. Samples are scaled from the file's maximum value to 255; a file whose
// header is unsound or whose samples break off is refused.
std::optional<Bitmap> decode_pnm(ByteView file) {
    const auto is_space = [](uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    size_t at = 2;
    // A number of at most 65535, after blanks and comments.
    const auto number = [&]() -> std::optional<uint32_t> {
        while (at < file.size() && (is_space(file[at]) || file[at] == '#')) {
            if (file[at] == '#') {
                while (at < file.size() && file[at] != '\n' && file[at] != '\r') ++at;
            } else {
                ++at;
            }
        }
        if (at >= file.size() || file[at] < '0' || file[at] > '9') return std::nullopt;
        uint32_t value = 0;
        for (; at < file.size() && file[at] >= '0' && file[at] <= '9'; ++at) {
            value = value * 10 + (file[at] - '0');
            if (value > 65535) return std::nullopt;
        }
        return value;
    };
    const std::optional<uint32_t> width = number(), height = number(), maximum = number();
    // One blank ends the header.
    if (!width || !height || !maximum || *maximum == 0 || !is_valid_image_size(*width, *height) ||
        at >= file.size() || !is_space(file[at])) {
        return std::nullopt;
    }
    ++at;
    const size_t channels = file[1] == '6' ? 3 : 1, sample_bytes = *maximum > 255 ? 2 : 1;
    const size_t pixels = size_t{*width} * *height;
    if (file.size() - at < pixels * channels * sample_bytes) return std::nullopt;
    std::optional<Bitmap> bitmap = Bitmap::allocate(*width, *height);
    if (!bitmap) return std::nullopt;
    const uint8_t* sample = file.data() + at;
    const auto next = [&]() -> uint8_t {
        uint32_t value = *sample++;
        if (sample_bytes == 2) value = value << 8 | *sample++;
        return static_cast<uint8_t>((std::min(value, *maximum) * 255 + *maximum / 2) / *maximum);
    };
    uint8_t* out = bitmap->bytes().data();
    for (size_t pixel = 0; pixel < pixels; ++pixel, out += 4) {
        out[0] = next();
        out[1] = channels == 3 ? next() : out[0];
        out[2] = channels == 3 ? next() : out[0];
        out[3] = 255;
    }
    return bitmap;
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
        if (format.test == stbi__hdr_test && !hdr_scanlines_complete(file)) return false;
        stbi__start_mem(&context, file.data(), length);
        int width = 0, height = 0, channels = 0;
        // What the decoder will refuse anyway costs nothing.
        if (!format.info(&context, &width, &height, &channels) || width <= 0 || height <= 0) return true;
        // Refused before the decoder sizes its buffers for it.
        if (!is_valid_image_size(width, height)) return false;
        const uint64_t pixels = uint64_t(width) * uint64_t(height);
        // At 16 bits a channel the decoder holds the image at twice the size before it narrows it.
        if (pixels > kMaxImagePixels / 2 && stbi_is_16_bit_from_memory(file.data(), length)) return false;
        return format.pixels_per_byte == 0 || pixels <= kAlwaysDecoded ||
               pixels <= format.pixels_per_byte * file.size();
    }
    return true;
}

std::optional<Bitmap> decode_still_image(ByteView file) {
    if (file.size() > INT_MAX) return std::nullopt;
    if (is_binary_pnm(file)) return decode_pnm(file);
    if (!could_hold_declared_pixels(file)) return std::nullopt;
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
