/*
 * Decodes image files through decode_bitmap and checks the pixels, the format chosen for the host,
 * and the refusal of damaged or oversized input. The first tests use sound fixture files and vary
 * the formats that the host supports. The later ones build or alter files byte by byte, so that a
 * single header field or the place where the data ends decides the result. Refusal shows as an
 * empty result, and some tests also ask could_hold_declared_pixels directly, which judges a file
 * without decoding it.
 */
#include <gmock/gmock.h>

#include "core/helper/image/ImageLoadTask.h"
#include "core/helper/image/etc2.h"
#include "fixtures.h"

namespace orvane::test {
namespace {

using enum TextureFormat;

std::optional<Bitmap> decode_for(const std::string& file, std::vector<TextureFormat> formats = {}) {
    // Bit 0 is on from the start, and each format adds the bit of its enum value, which must
    // therefore stay below 32. With nothing added, the pictures come out as Rgba8.
    TextureFormatSet host{1};
    for (const TextureFormat format : formats) host.bits |= 1u << static_cast<uint32_t>(format);
    // A block of exactly the file's size lets the sanitizer see a read past its end.
    const std::vector<uint8_t> bytes(file.begin(), file.end());
    return decode_bitmap(bytes, host);
}

// The same picture of 32 x 16 pixels in different formats: red and green above, blue and white
// below. A file added here also goes through the damage test, where its cut-off copies must be
// refused.
const std::vector<std::string> kQuads = {
    "quad.png",        "quad.jpg",        "quad.webp",     "quad.astc",
    "quad6.astc",
#if ORVANE_KTX2
    "quad_etc1s.ktx2", "quad_uastc.ktx2", "quad_rgb.ktx2", "quad_astc_premultiplied.ktx2",
#endif
};

TEST(Formats, EachDecodesToThePicture) {
    const Rgba corners[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (const std::string& name : kQuads) {
        SCOPED_TRACE(name);
        const std::optional<Bitmap> bitmap = decode_for(image_fixture(name));
        ASSERT_TRUE(bitmap);
        ASSERT_EQ(std::tuple(bitmap->width(), bitmap->height(), bitmap->format()),
                  std::tuple(32u, 16u, Rgba8));
        EXPECT_EQ(bitmap->premultiplied, name == "quad_astc_premultiplied.ktx2");
        for (size_t corner = 0; corner < 4; ++corner) {
            // Corners are counted row by row: corner 2 is x = 2 % 2 * 31 = 0 and y = 2 / 2 * 15 =
            // 15, the blue one.
            const Rgba pixel = pixel_at(bitmap->bytes(), 32, corner % 2 * 31, corner / 2 * 15);
            // Lossy formats do not hit the colours exactly, so each channel may be off by 8.
            for (size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(pixel[c], corners[corner][c], 8) << "corner " << corner;
        }
    }
    // A single grey channel is spread over red, green and blue, and the alpha is filled in as
    // opaque.
    EXPECT_EQ(pixel_at(decode_for(image_fixture("grey.png"))->bytes(), 4, 3, 1), (Rgba{90, 90, 90, 255}));
}

TEST(Formats, TheHostsFormatsDecideWhatItGets) {
    // The size shows whether blocks were handed on or pixels decoded. With 6x6 blocks, 32 x 16
    // pixels need 6 * 3 blocks of 16 bytes, while Rgba8 takes 32 * 16 * 4 = 2048. Formats without
    // alpha are passed over for a picture that has it, and Rgba8 is the way out when nothing on
    // the host's list fits.
    const struct {
        const char* name;
        std::vector<TextureFormat> host;
        TextureFormat expected;
        size_t size;
    } cases[] = {
        {"quad6.astc", {Astc6x6}, Astc6x6, 6 * 3 * 16},
        {"quad6.astc", {Astc4x4}, Rgba8, 2048},
#if ORVANE_KTX2
        {"quad_etc1s.ktx2", {Etc2Rgb8, Bc1}, Etc2Rgb8, 256},
        {"quad_etc1s.ktx2", {Bc1, Bc7}, Bc1, 256},
        {"alpha_etc1s.ktx2", {Etc2Rgb8, Bc1}, Rgba8, 2048},
        {"alpha_etc1s.ktx2", {Etc2Rgb8, Etc2Rgba8}, Etc2Rgba8, 512},
        {"alpha_etc1s.ktx2", {Bc3, Bc7}, Bc3, 512},
        {"alpha_etc1s.ktx2", {Bc7}, Bc7, 512},
        {"quad_uastc.ktx2", {Astc4x4, Bc7}, Rgba8, 2048},
        {"quad_rgb.ktx2", {Rgb8}, Rgb8, 1536},
        {"noise_rgba.ktx2", {Etc2Rgba8}, Etc2Rgba8, 99 * 16},
#endif
    };
    for (const auto& [name, host, expected, size] : cases) {
        const std::optional<Bitmap> bitmap = decode_for(image_fixture(name), host);
        ASSERT_TRUE(bitmap) << name;
        EXPECT_EQ(std::pair(bitmap->format(), bitmap->bytes().size()), std::pair(expected, size)) << name;
    }
}

#if ORVANE_KTX2
TEST(Formats, Etc2DecodesAsMesaDoes) {
    for (const std::string name : {"noise_rgb", "noise_rgba"}) {
        const std::optional<Bitmap> ours = decode_for(image_fixture(name + ".ktx2"));
        ASSERT_TRUE(ours) << name;
        // The PNG of the same name holds the expected pixels. They must agree to the byte, without
        // the tolerance that the lossy pictures get above.
        EXPECT_TRUE(std::ranges::equal(ours->bytes(), decode_for(image_fixture(name + ".png"))->bytes()))
            << name;
    }
}

// A reader that steps from block to block by their declared size would stand still at a size of 0,
// so the file has to be refused.
TEST(Formats, AKtx2DescriptorBlockOfNoSizeDoesNotHang) {
    // Shortening the first block leaves a second one, whose size reads as 0.
    EXPECT_FALSE(decode_for(image_fixture("quad_rgb.ktx2").replace(114, 1, 1, 56)));
}
#endif

TEST(Formats, Etc2RefusesShortBuffers) {
    // A picture of 5 x 3 pixels rounds up to two blocks of 4 x 4, at 8 bytes each, and decodes to
    // 5 * 3 * 4 = 60 bytes. One byte less on either side is refused. With alpha a block takes 16
    // bytes, so the same 16 bytes hold only one of the two.
    const std::vector<uint8_t> blocks(16);
    std::vector<uint8_t> pixels(60);
    EXPECT_TRUE(etc2_rgb8_to_rgba8(5, 3, blocks, pixels));
    EXPECT_FALSE(etc2_rgb8_to_rgba8(5, 3, ByteView(blocks).first(15), pixels));
    EXPECT_FALSE(etc2_rgb8_to_rgba8(5, 3, blocks, std::span(pixels).first(59)));
    EXPECT_FALSE(etc2_rgba8_to_rgba8(5, 3, blocks, pixels));
}

TEST(Formats, UnsoundAstcHeadersAreRefused) {
    // Oblong blocks, a depth of 2, more blocks than the file has, and a byte count that wraps in 32 bits.
    for (const auto& [at, bytes] : std::vector<std::pair<size_t, std::string>>{
             {4, "\5"}, {13, "\2"}, {7, "\x21"}, {7, {0, 0, 1, 0, 0, 1}}}) {
        // Bytes 4 to 6 are the block's sides; after them come width, height and depth, three bytes
        // each with the lowest first. A width of 0x21 = 33 needs 9 x 4 blocks where the file has 8
        // x 4. The last row sets both sides to 65536: 16384 * 16384 blocks of 16 bytes are 2^32,
        // which is 0 in 32 bits.
        const std::string file = image_fixture("quad.astc").replace(at, bytes.size(), bytes);
        EXPECT_FALSE(decode_for(file)) << at;
        // With the format on the host's list the blocks can be handed over undecoded, so that way
        // has to check the header too.
        EXPECT_FALSE(decode_for(file, {Astc4x4})) << at;
    }
}

TEST(Formats, DamagedFilesFailOrDecodeWithinBounds) {
    for (const std::string& name : kQuads) {
        SCOPED_TRACE(name);
        const std::string file = image_fixture(name);
        for (const size_t size : {size_t{1}, size_t{20}, file.size() / 2, file.size() * 3 / 4}) {
            EXPECT_FALSE(decode_for(file.substr(0, size))) << size;
        }
        // Inverts one byte at a time where the headers are; an ASTC header is 16 bytes long.
        // Either result is allowed, but a bitmap that does come out must have a buffer that
        // matches its own sides.
        for (size_t at = 0; at < std::min<size_t>(file.size(), name.ends_with(".astc") ? 16 : 300); ++at) {
            std::string damaged = file;
            damaged[at] = static_cast<char>(~damaged[at]);
            if (const std::optional<Bitmap> bitmap = decode_for(damaged)) {
                // The product starts from a size_t, so large damaged sides cannot overflow 32 bits
                // here.
                EXPECT_EQ(bitmap->bytes().size(), size_t{4} * bitmap->width() * bitmap->height()) << at;
            }
        }
    }
}

// A grey TGA of one run-length coded colour: 128 pixels in two bytes, the densest the format allows.
std::string solid_tga(uint16_t width, uint16_t height, size_t pixels) {
    // The 11 in the third byte stands for run-length coded grey. The sides follow after 12 bytes,
    // lowest byte first, and then the 8 bits of a pixel, which makes a header of 18 bytes.
    std::string file = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const uint16_t side : {width, height})
        file += {static_cast<char>(side & 0xff), static_cast<char>(side >> 8)};
    file += {8, 0};
    // The byte ff marks a run and adds 127 to its length of one, so two bytes give 128 pixels of
    // grey 90. The count is rounded up: 3000 * 3000 pixels take 70313 runs, the last only half
    // used.
    for (size_t done = 0; done < pixels; done += 128) file += {static_cast<char>(0xff), 90};
    return file;
}

TEST(Formats, AFileThatBreaksOffCannotDeclareMorePixelsThanItsBytesHold) {
    // At the densest coding the file is tiny beside its picture and still complete, so the check
    // on declared pixels must let it through.
    const std::optional<Bitmap> large = decode_for(solid_tga(3000, 3000, 3000 * 3000));
    ASSERT_TRUE(large);
    EXPECT_EQ(std::tuple(large->width(), large->height()), std::tuple(3000u, 3000u));
    EXPECT_EQ(pixel_at(large->bytes(), 3000, 2999, 2999), (Rgba{90, 90, 90, 255}));
    // Small images decode however short their file.
    EXPECT_TRUE(decode_for(solid_tga(2000, 2000, 128)));

    // Declares about 88 million pixels and has four runs, which hold 512.
    EXPECT_FALSE(decode_for(solid_tga(7176, 12328, 512)));
    // A GIF's canvas is made before its first frame is read.
    std::string gif = image_fixture("cycle.gif");
    // Bytes 6 to 9 are the canvas's width and height, lowest byte first, so both become 0x3fff =
    // 16383.
    gif[6] = gif[8] = static_cast<char>(0xff);
    gif[7] = gif[9] = 0x3f;
    // Playing frames and decoding a still are separate ways into the decoder, and each has to
    // refuse the canvas.
    EXPECT_FALSE(make_object<FrameDecoder>(make_object<DataStream>(gif))->next_frame());
    EXPECT_FALSE(decode_for(gif));
}

// An image that would take more than 256 MiB once decoded is refused from its header, whatever its sides, and
// before the decoder works out the size of its buffers, which for 16 bits a channel passes an int.
TEST(Formats, AnImageOfMorePixelsThan8192By8192IsRefusedFromItsHeader) {
    const auto png = [](uint32_t width, uint32_t height, char depth) {
        std::string file = image_fixture("quad.png");
        // In a PNG the width begins at byte 16 and the height at byte 20, highest byte first; byte
        // 24 is the bit depth.
        for (const auto& [at, side] : {std::pair(16, width), {20, height}}) {
            for (int byte = 0; byte < 4; ++byte) file[at + byte] = static_cast<char>(side >> (24 - 8 * byte));
        }
        file[24] = depth;
        return file;
    };
    // At 8 bits a pixel takes 4 bytes, so 8192 * 8192 is exactly 256 MiB and still allowed, as is
    // the same number of pixels in another shape. At 16 bits it takes 8, which halves the limit to
    // 8192 * 4096. The last row needs 2^31 bytes, one more than a 32-bit int can hold.
    for (const auto& [width, height, depth, allowed] :
         std::vector<std::tuple<uint32_t, uint32_t, char, bool>>{
             {8192, 8192, 8, true},
             {16384, 4096, 8, true},
             {8192, 4096, 16, true},
             {8193, 8192, 8, false},
             {16384, 4097, 8, false},
             {16384, 4096, 16, false},
             {8192, 8192, 16, false},
             {16384, 16384, 16, false},
         }) {
        const std::string file = png(width, height, depth);
        const ByteView bytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
        // Files that are allowed are not decoded, since their pixel data is still that of the
        // small picture.
        EXPECT_EQ(could_hold_declared_pixels(bytes), allowed) << width << " x " << height;
        if (!allowed) {
            EXPECT_FALSE(decode_for(file)) << width << " x " << height;
        }
    }
}

TEST(Formats, AJpegHuffmanTableHoldsAtMost256Codes) {
    const std::string jpeg = image_fixture("quad.jpg");
    const size_t table = jpeg.find("\xff\xc4");
    ASSERT_NE(table, std::string::npos);
    // The length counts its own two bytes but not the two of the marker, so the next segment
    // begins at table + 2 + length.
    const size_t length = uint8_t(jpeg[table + 2]) << 8 | uint8_t(jpeg[table + 3]);
    // Codes of 9 and of 10 bits, whose lengths are sound at any of these counts.
    const auto with_codes = [&](size_t nine, size_t ten) {
        // After the marker, the length and the table's id come 16 counts, one for each code length
        // from 1 to 16 bits. The eight zeros here and the line below fill them, so the two
        // arguments land at 9 and 10 bits.
        std::string segment = {'\xff', '\xc4', 0, 0, jpeg[table + 4], 0, 0, 0, 0, 0, 0, 0, 0};
        segment += {static_cast<char>(nine), static_cast<char>(ten), 0, 0, 0, 0, 0, 0};
        // One symbol for each code. Their values do not matter, but the segment must be as long as
        // its counts say.
        segment += std::string(nine + ten, '\0');
        segment[2] = static_cast<char>((segment.size() - 2) >> 8);
        segment[3] = static_cast<char>(segment.size() - 2);
        return jpeg.substr(0, table) + segment + jpeg.substr(table + 2 + length);
    };
    const auto passes = [](const std::string& file) {
        return could_hold_declared_pixels(
            ByteView(reinterpret_cast<const uint8_t*>(file.data()), file.size()));
    };
    // 257 codes are one too many, although each count fits its byte and the lengths alone would
    // allow them.
    EXPECT_FALSE(passes(with_codes(129, 128)));
    EXPECT_FALSE(decode_for(with_codes(255, 255)));
    // At 256 the file is only damaged: it is left to the decoder.
    EXPECT_TRUE(passes(with_codes(128, 128)));
}

// The saved cases of the image fuzzer for the still formats that stb_image reads: each decodes to what it
// shows, or is refused, and none reads past a buffer or loops for ever.
TEST(Formats, StillImagesOfEveryDepthDecodeWithinBoundsOrFail) {
    const auto saved = [](const std::string& name) {
        return std::string(read_file_stream(ORVANE_SOURCE_DIR "/fuzz/regressions/image/" + name)->view());
    };
    // A refused file is listed with sides of 0. A first pixel of all zeros means that it is not
    // compared, so such a row checks only the sides and the size of the buffer.
    const struct {
        const char* name;
        uint32_t width, height;  // 0 when refused
        Rgba first;              // The first pixel
    } cases[] = {
        // Scaled from the file's maximum value.
        {"pnm_16_bit_ppm_asked_for_four_channels", 1, 1, {18, 86, 154, 255}},
        {"pnm_comments_and_maximum_of_1", 2, 1, {255, 0, 255, 255}},
        {"pnm_16_bit_pgm_breaks_off", 0, 0, {}},
        {"pnm_16_bit_pgm_of_large_size", 0, 0, {}},
        {"pnm_width_past_int", 0, 0, {}},
        {"hdr_coded_scanlines_asked_for_four_channels", 8, 2, {255, 255, 228, 255}},
        {"hdr_coded_scanline_breaks_off_in_an_empty_dump", 0, 0, {}},
        {"hdr_coded_scanline_breaks_off_after_a_run", 0, 0, {}},
        {"hdr_coded_scanlines_of_large_size", 0, 0, {}},
        {"hdr_flat_pixels_break_off", 7, 16384, {}},  // The same,
        {"psd_16_bit_rgba_asked_for_8_bits", 2, 2, {226, 226, 226, 18}},
        {"psd_16_bit_run_length_coded", 2, 2, {7, 7, 7, 255}},
        {"psd_of_large_size_breaks_off", 0, 0, {}},
        {"psd_run_length_of_large_size_breaks_off", 0, 0, {}},
        {"tga_16_bit_indices_into_16_bit_palette", 2, 2, {255, 0, 0, 255}},
        {"tga_16_bit_pixels_run_length_coded", 3, 3, {0, 0, 255, 255}},
        {"tga_32_bit_of_large_size_breaks_off", 0, 0, {}},
        {"bmp_16_bit_bitfields_asked_for_four_channels", 2, 2, {255, 0, 0, 255}},
        {"bmp_32_bit_bitfields_with_alpha", 1, 1, {3, 2, 1, 128}},
        {"bmp_1_bit_of_large_size_breaks_off", 0, 0, {}},
        {"bmp_16_bit_masks_of_one_bit_breaks_off", 300, 300, {}},  // Read as zeros: cheap at this size,
        {"pic_mixed_runs_with_alpha_asked_for_four_channels", 3, 2, {10, 20, 30, 200}},
        {"pic_mixed_run_of_no_length_breaks_off", 0, 0, {}},
        {"pic_pure_runs_with_alpha_break_off", 0, 0, {}},
        {"pic_of_large_size_breaks_off", 0, 0, {}},
        {"png_16_bit_grey_alpha_asked_for_four_channels", 2, 1, {128, 128, 128, 255}},
        {"png_16_bit_rgb_with_transparent_colour", 2, 1, {0, 0, 0, 0}},
        {"png_16_bit_grey_adam7", 3, 3, {16, 16, 16, 255}},
        {"png_16_bit_grey_breaks_off", 0, 0, {}},
    };
    for (const auto& [name, width, height, first] : cases) {
        SCOPED_TRACE(name);
        const std::optional<Bitmap> bitmap = decode_for(saved(name));
        ASSERT_EQ(bitmap ? std::pair(bitmap->width(), bitmap->height()) : std::pair(0u, 0u),
                  std::pair(width, height));
        if (!bitmap) continue;
        // Whatever the depth of the file, the result has one byte a channel and four channels.
        EXPECT_EQ(bitmap->bytes().size(), size_t{4} * width * height);
        if (first != Rgba{}) {
            EXPECT_EQ(pixel_at(bitmap->bytes(), width, 0, 0), first);
        }
    }
}

TEST(Formats, GifFramesComeInTurnAndThenAgain) {
    const auto play = [](const std::string& file) {
        const auto decoder = make_object<FrameDecoder>(make_object<DataStream>(file));
        std::vector<Rgba> shown;
        // Five calls cover the three frames, the empty result that marks the end, and the first
        // frame of the next round.
        for (int call = 0; call < 5; ++call) {
            const auto frame = decoder->next_frame();
            shown.push_back(frame ? pixel_at(frame->pixels, 4, 3, 1) : Rgba{});
        }
        return shown;
    };
    const Rgba red{255, 0, 0, 255}, lime{0, 255, 0, 255}, blue{0, 0, 255, 255}, none{};
    const std::string gif = image_fixture("cycle.gif");
    EXPECT_THAT(play(gif), testing::ElementsAre(red, lime, blue, none, red));
    // The cut takes away the end of the last frame's data. That frame is left out, and the end
    // comes one call earlier instead of a half-drawn picture.
    EXPECT_THAT(play(gif.substr(0, gif.size() - 4)), testing::ElementsAre(red, lime, none, red, lime));
}

TEST(Formats, Premultiplying) {
    // The linear values are worked out from the sRGB curves.
    for (const auto& [linear, expected] :
         {std::pair(false, Rgba{100, 50, 25, 128}), {true, {146, 71, 34, 128}}}) {
        // Without linear, 200 * 128 / 255 gives 100. With it, 200 is first about 0.58 in linear
        // light, alpha brings that to 0.29, and back in sRGB it is 146. The second pixel has no
        // alpha and loses its colour entirely; the third is opaque and must not change.
        std::vector<uint8_t> pixels{200, 100, 50, 128, 9, 9, 9, 0, 1, 2, 3, 255};
        premultiply_alpha(pixels, linear);
        EXPECT_EQ(pixel_at(pixels, 3, 0, 0), expected);
        EXPECT_EQ(pixel_at(pixels, 3, 1, 0), Rgba{});
        EXPECT_EQ(pixel_at(pixels, 3, 2, 0), (Rgba{1, 2, 3, 255}));
    }
}

}  // namespace
}  // namespace orvane::test
