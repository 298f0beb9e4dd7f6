/*
 * Feeds packed bytes to the content decoder and compares what comes out with the text that went
 * in. The two packers make valid gzip and zlib data, which the tests then relabel, cut or extend
 * by hand. A decoder is fed and then asked for pieces until it has no more work, and a missing
 * piece means failure, while an empty one only means that more input is needed.
 */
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
        // Asks at least once after each byte, and goes on while one byte still yields output, as a
        // short code can stand for a long run.
        do {
            const std::optional<std::string_view> piece = decoder.next();
            if (!piece) return std::nullopt;
            unpacked += *piece;
        } while (decoder.has_work());
    }
    return unpacked;
}

std::string gzipped(const std::string& text) {
    // The bound leaves room for the worst case. What the call reports in length then decides where
    // the string is cut.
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
    // More than three pieces of text, so that output has to be handed over in several steps.
    for (int i = 0; text.size() < 3 * net::ContentDecoder::kPieceSize; ++i)
        text += std::to_string(i * i) + ' ';
    const std::string gzip = gzipped(text), zlib = zlib_packed(text);
    // A name, a comment and an extra field, as RFC 1952 allows.
    std::string labelled = gzip;
    // The flags are the fourth byte of a gzip header: 4 announces an extra field, 8 a name and 16
    // a comment.
    labelled[3] = 4 | 8 | 16;
    // Goes in behind the 10 fixed bytes: 2 for the length, 3 of extra field, 5 of name and 8 of
    // comment make 18. The count is spelled out because the text contains zeros.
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
    // The header and two bytes of data are incomplete, not damaged, so the result is empty text.
    EXPECT_EQ(unpack(Format::Gzip, gzip.substr(0, 12)), "");
}

// A name or comment that never ends fails the answer once the header passes its bound, and is not kept
// whole; a header within the bound is read, however it arrives.
TEST(ContentDecoder, RefusesAGzipHeaderPastItsBound) {
    constexpr size_t kLongest = net::ContentDecoder::kLongestGzipHeader;
    const std::string gzip = gzipped("text"), run(4096, 'n');
    for (const char field : {8, 16}) {
        net::ContentDecoder decoder(Format::Gzip);
        std::string head = gzip.substr(0, 10);
        head[3] = field;
        decoder.feed(head);
        size_t fed = head.size();
        std::optional<std::string_view> piece = decoder.next();
        // The count grows after the refused run too. If 4096 bytes take the header past the bound,
        // fed is at most the bound plus 4096. The limit of twice the bound ends the loop should no
        // refusal come.
        for (; piece && fed <= 2 * kLongest; fed += run.size()) {
            decoder.feed(run);
            piece = decoder.next();
        }
        EXPECT_EQ(piece, std::nullopt) << int{field};
        EXPECT_TRUE(decoder.is_header_too_long()) << int{field};
        EXPECT_LE(fed, kLongest + run.size()) << int{field};
    }

    // The longest extra field, with a name and a comment.
    std::string labelled = gzip;
    labelled[3] = 4 | 8 | 16;
    // 10 fixed bytes, 2 of length, 65535 of extra field, 30001 of name and 2 of comment: 95550
    // bytes that must still fit.
    labelled.insert(10, "\xFF\xFF" + std::string(0xFFFF, 'x') + std::string(30000, 'n') + '\0' + "c" + '\0');
    EXPECT_EQ(unpack(Format::Gzip, labelled), "text");

    net::ContentDecoder damaged(Format::Gzip);
    damaged.feed(zlib_packed("text"));
    EXPECT_EQ(damaged.next(), std::nullopt);
    // Both failures give no piece, and only this flag tells them apart.
    EXPECT_FALSE(damaged.is_header_too_long());
}

TEST(ContentDecoder, KnowsTheEncodingsOfHttp) {
    const std::tuple<const char*, std::optional<Format>, bool> cases[] = {
        {"gzip", Format::Gzip, true},       {" X-GZIP ", Format::Gzip, true},
        {"Deflate", Format::Deflate, true}, {"identity", std::nullopt, true},
        {"", std::nullopt, true},           {"br", std::nullopt, false},
        {"gzip, br", std::nullopt, false},
    };
    for (const auto& [name, format, known] : cases) {
        // Starts as the wrong answer, so a call that leaves it untouched fails. The flag matters
        // because "identity" and "br" both give no format.
        bool is_known = !known;
        EXPECT_EQ(net::ContentDecoder::format_of(name, is_known), format) << name;
        EXPECT_EQ(is_known, known) << name;
    }
}

}  // namespace orvane::test
