/*
 * Computes MD5 digests of buffers and files and turns them into text. Bytes go one at a time into
 * a 64-byte block, and each full block is mixed into a four-word state and then overwritten by the
 * next. Finishing pads the message through the same path, so the last padding byte triggers the
 * last mixing. A hasher serves one message, since finishing does not reset it.
 */
#include "core/helper/codec/md5.h"

#include <bit>

#include "platform/files.h"

namespace orvane {
namespace {

// The whole part of 2^32 * |sin(step + 1)|.
constexpr uint32_t kMd5Sines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kMd5Rotations[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

class Md5 {
public:
    void update(std::string_view bytes) {
        for (const char byte : bytes) add_byte(static_cast<uint8_t>(byte));
    }

    Md5Digest finish() {
        // Taken before the padding, because add_byte counts padding bytes too.
        const uint64_t bit_count = byte_count_ * 8;
        // The zeros stop 8 bytes short of a block's end, where the length goes. A message of 60
        // bytes has no room left for that: it is padded to 120 and ends at 128, two blocks.
        add_byte(0x80);
        while (byte_count_ % kBlockBytes != kBlockBytes - 8) add_byte(0);
        for (int i = 0; i < 8; ++i) add_byte(static_cast<uint8_t>(bit_count >> (8 * i)));

        Md5Digest digest;
        for (size_t i = 0; i < digest.size(); ++i)
            digest[i] = static_cast<uint8_t>(state_[i / 4] >> (8 * (i % 4)));
        return digest;
    }

private:
    static constexpr uint64_t kBlockBytes = 64;

    void add_byte(uint8_t byte) {
        uint32_t& word = block_[byte_count_ % kBlockBytes / 4];
        // Four shifts push out all that the word held before, so the block needs no clearing
        // between uses. The bytes 01 02 03 04 give 0x04030201.
        word = word >> 8 | uint32_t{byte} << 24;  // Little-endian once four have come.
        if (++byte_count_ % kBlockBytes == 0) digest_block();
    }

    void digest_block() {
        // These are copies: state_ must keep its old values until they are added at the end.
        auto [a, b, c, d] = state_;
        for (int step = 0; step < 64; ++step) {
            const int round = step / 16;
            uint32_t sum = a + kMd5Sines[step];
            // Each round reads all 16 words once, in its own order. Step 17, for example, takes
            // word (5 * 17 + 1) % 16 = 6.
            switch (round) {
                case 0: sum += ((b & c) | (~b & d)) + block_[step]; break;
                case 1: sum += ((d & b) | (~d & c)) + block_[(5 * step + 1) % 16]; break;
                case 2: sum += (b ^ c ^ d) + block_[(3 * step + 5) % 16]; break;
                default: sum += (c ^ (b | ~d)) + block_[7 * step % 16]; break;
            }
            // The sum already holds the old a, so a may be overwritten. The order matters: each
            // variable is read before it is replaced, and b still has its old value when the
            // rotated sum is added.
            a = d;
            d = c;
            c = b;
            b += std::rotl(sum, kMd5Rotations[round][step % 4]);
        }
        state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
    }

    std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint32_t block_[16] = {};
    uint64_t byte_count_ = 0;
};

std::string md5_text(const Md5Digest& digest, bool hex) {
    const std::string raw(digest.begin(), digest.end());
    return hex ? md5_to_hex(raw) : raw;
}

}  // namespace

Md5Digest md5_buffer(std::string_view bytes) {
    if (bytes.empty()) return {};
    Md5 md5;
    md5.update(bytes);
    return md5.finish();
}

std::string md5_string(std::string_view bytes, bool hex) {
    return md5_text(md5_buffer(bytes), hex);
}

int md5_file(std::string_view path, std::string& digest, bool hex) {
    // A device or a pipe might never end, and would hold its worker for good.
    const FilePtr file = is_regular_file(path) ? open_file(path, "rb") : nullptr;
    if (!file) return kMd5FileUnreadable;

    // An empty file gets the true MD5 of the empty message, since finish() runs without any
    // update; md5_buffer gives zeros for empty input.
    Md5 md5;
    char block[1024];
    while (const size_t count = std::fread(block, 1, sizeof(block), file.get())) md5.update({block, count});
    // fread returns 0 both at the end and on an error, and only ferror tells them apart. `digest`
    // is assigned after this check, so a failed read leaves it alone.
    if (std::ferror(file.get())) return kMd5FileUnreadable;
    digest = md5_text(md5.finish(), hex);
    return 0;
}

std::string md5_to_hex(std::string_view digest) {
    constexpr size_t kRawLength = sizeof(Md5Digest);
    // Only the length is checked: the characters need not be digits, and lower case stays lower
    // case.
    if (digest.size() == 2 * kRawLength) return std::string(digest);
    if (digest.size() != kRawLength) return {};

    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const unsigned char byte : digest) text += {kDigits[byte >> 4], kDigits[byte & 15]};
    return text;
}

}  // namespace orvane
