#include <gmock/gmock.h>
#include <miniz.h>

#include "core/helper/codec/gzip.h"
#include "net/ContentDecoder.h"

namespace orvane::test {
namespace {

using Format = net::ContentDecoder::Format;

// Fed a byte at a time, which splits every header; nothing when the decoder finds the data damaged.
std::optional<std::string> unpack(Format format, std::string_view packed) {
    net::ContentDecoder decoder(format);
    std::string unpacked;
    for (const char byte : packed) {
        decoder.feed({&byte, 1});
        do {
            const std::optional<std::string_view> piece = decoder.next();
            if (!piece) return std::nullopt;
            unpacked += *piece;
        } while (decoder.has_work());
    }
    return unpacked;
}

std::string gzipped(const std::string& text) {
    uint32_t length = gzip_bound(static_cast<uint32_t>(text.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(gzip_compress(packed.data(), length, text.data(), static_cast<uint32_t>(text.size())), 0);
    return packed.erase(length);
}

std::string zlib_packed(const std::string& text) {
    mz_ulong length = mz_compressBound(static_cast<mz_ulong>(text.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(
        mz_compress(reinterpret_cast<unsigned char*>(packed.data()), &length,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<mz_ulong>(text.size())),
        MZ_OK);
    return packed.erase(length);
}

}  // namespace

TEST(ContentDecoder, UnpacksGzipAndBothKindsOfDeflateFedAByteAtATime) {
    std::string text;
    for (int i = 0; text.size() < 3 * net::ContentDecoder::kPieceSize; ++i)
        text += std::to_string(i * i) + ' ';
    const std::string gzip = gzipped(text), zlib = zlib_packed(text);
    // A name, a comment and an extra field, as RFC 1952 allows.
    std::string labelled = gzip;
    labelled[3] = 4 | 8 | 16;
    labelled.insert(10, std::string("\x03\x00xyzname\0comment\0", 18));

    const std::pair<Format, std::string> cases[] = {
        {Format::Gzip, gzip},
        {Format::Gzip, labelled},
        {Format::Gzip, gzip + "what follows the end"},
        {Format::Deflate, zlib},
        {Format::Deflate, zlib.substr(2, zlib.size() - 6)},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& [format, packed] = cases[index];
        EXPECT_TRUE(unpack(format, packed) == text) << "case " << index;
    }

    EXPECT_EQ(unpack(Format::Gzip, zlib), std::nullopt);
    EXPECT_EQ(unpack(Format::Deflate, std::string(100, '\xFF')), std::nullopt);
    EXPECT_EQ(unpack(Format::Gzip, gzip.substr(0, 12)), "");
}

TEST(ContentDecoder, KnowsTheEncodingsOfHttp) {
    const std::tuple<const char*, std::optional<Format>, bool> cases[] = {
        {"gzip", Format::Gzip, true},       {" X-GZIP ", Format::Gzip, true},
        {"Deflate", Format::Deflate, true}, {"identity", std::nullopt, true},
        {"", std::nullopt, true},           {"br", std::nullopt, false},
        {"gzip, br", std::nullopt, false},
    };
    for (const auto& [name, format, known] : cases) {
        bool is_known = !known;
        EXPECT_EQ(net::ContentDecoder::format_of(name, is_known), format) << name;
        EXPECT_EQ(is_known, known) << name;
    }
}

}  // namespace orvane::test
