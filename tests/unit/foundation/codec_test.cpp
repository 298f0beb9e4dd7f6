#include <miniz.h>

#include "core/helper/codec/base64.h"
#include "core/helper/codec/gzip.h"
#include "core/helper/codec/md5.h"
#include "fixtures.h"

namespace orvane {

TEST(Base64, RoundTripsAndStopsAtForeignCharacters) {
    const auto decode = [](std::string_view text) {
        const std::vector<uint8_t> bytes = base64_decode(text);
        return std::string(bytes.begin(), bytes.end());
    };
    for (const auto& [bytes, text] :
         {std::pair{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="}}) {
        EXPECT_EQ(base64_encode(bytes), text);
        EXPECT_EQ(decode(text), bytes);
    }
    for (const auto& [text, bytes] : {std::pair{"Zm\r\n9 v\tYg", "foob"},
                                      {"Zg==Zg==", "f"},
                                      {"Zm9vY", "foo"},
                                      {"Zm9v%Zm9v", "foo"},
                                      {"\xFFZg", ""}}) {
        EXPECT_EQ(decode(text), bytes) << text;
    }
}

TEST(Md5, DigestsAroundTheBlockBoundaries) {
    const ScratchDirectory scratch;
    const std::pair<size_t, const char*> runs_of_a[] = {
        {1, "0CC175B9C0F1B6A831C399E269772661"},    {55, "EF1772B6DFF9A122358552954AD0DF65"},
        {56, "3B0C8AC703F828B04C6C197006D17218"},   {64, "014842D480B571495A4A0363793F7367"},
        {3000, "6CA003D00C9BB4569A4A27D751DB7A89"},
    };
    for (const auto& [length, expected] : runs_of_a) {
        const std::string bytes(length, 'a');
        EXPECT_EQ(md5_string(bytes, true), expected);
        std::string raw;
        EXPECT_EQ(md5_file(scratch.write("é.bin", bytes), raw, false), 0);
        EXPECT_EQ(md5_to_hex(raw), expected);
        EXPECT_EQ(md5_to_hex(expected), expected);
    }
    EXPECT_EQ(md5_string("", true), std::string(32, '0'));
    EXPECT_EQ(md5_to_hex("abc"), "");
}

TEST(Md5, AnUnreadableFileGivesNoDigest) {
    const ScratchDirectory scratch;
    // Where the last one exists, it opens but fails to read.
    for (const std::string& path : {scratch.path + "/missing", scratch.path, std::string("/proc/self/mem")}) {
        std::string digest = "unchanged";
        EXPECT_EQ(md5_file(path, digest, true), -3) << path;
        EXPECT_EQ(digest, "unchanged");
    }
}

TEST(Gzip, FramesARawDeflateStream) {
    const std::string source = "123456789";
    uint32_t length = gzip_bound(9);
    std::string packed(length, '\0');
    ASSERT_EQ(gzip_compress(packed.data(), length, source.data(), 9), 0);
    packed.resize(length);

    EXPECT_EQ(packed.substr(0, 10), std::string("\x1F\x8B\x08\0\0\0\0\0\0\xFF", 10));
    EXPECT_EQ(packed.substr(length - 8), std::string("\x26\x39\xF4\xCB\x09\0\0\0", 8));
    std::string unpacked(9, '\0');
    EXPECT_EQ(tinfl_decompress_mem_to_mem(unpacked.data(), 9, packed.data() + 10, length - 18, 0), 9u);
    EXPECT_EQ(unpacked, source);

    for (uint32_t room : {4u, 18u, length - 1}) {
        std::vector<char> small(room);
        EXPECT_EQ(gzip_compress(small.data(), room, source.data(), 9), -5);
    }
}

}  // namespace orvane
