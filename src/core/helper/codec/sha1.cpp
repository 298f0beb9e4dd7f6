/*
 * Computes a SHA-1 digest in memory. The message is copied and padded to whole 64-byte blocks,
 * each block is mixed into a five-word state in turn, and the state is written out as 20 bytes.
 * Message words, the length and the digest are all big-endian.
 */
#include "core/helper/codec/sha1.h"

#include <array>
#include <bit>
#include <cstdint>

namespace orvane {
namespace {

using Sha1State = std::array<uint32_t, 5>;
constexpr size_t kSha1BlockSize = 64;

template <class Word>
void append_big_endian(std::string& bytes, Word word) {
    for (int shift = 8 * sizeof word - 8; shift >= 0; shift -= 8) bytes += static_cast<char>(word >> shift);
}

uint32_t sha1_round_term(size_t round, uint32_t b, uint32_t c, uint32_t d) {
    if (round < 20) return ((b & c) | (~b & d)) + 0x5A827999;
    if (round < 40) return (b ^ c ^ d) + 0x6ED9EBA1;
    if (round < 60) return ((b & c) | (b & d) | (c & d)) + 0x8F1BBCDC;
    return (b ^ c ^ d) + 0xCA62C1D6;
}

void sha1_add_block(Sha1State& state, const char* block) {
    std::array<uint32_t, 80> words{};
    // Fills the first 16 words, the earliest byte ending up highest; the next loop derives the
    // other 64 from them.
    for (size_t i = 0; i < kSha1BlockSize; ++i)
        words[i / 4] = words[i / 4] << 8 | static_cast<uint8_t>(block[i]);
    for (size_t i = 16; i < words.size(); ++i) {
        words[i] = std::rotl(words[i - 3] ^ words[i - 8] ^ words[i - 14] ^ words[i - 16], 1);
    }

    Sha1State mixed = state;
    for (size_t round = 0; round < words.size(); ++round) {
        // Copies, not references, so that `mixed` can be replaced as a whole from its old values.
        const auto [a, b, c, d, e] = mixed;
        mixed = {std::rotl(a, 5) + sha1_round_term(round, b, c, d) + e + words[round], a, std::rotl(b, 30), c,
                 d};
    }
    for (size_t i = 0; i < state.size(); ++i) state[i] += mixed[i];
}

}  // namespace

std::string sha1_bytes(std::string_view message) {
    // Three bytes become 4 with the marker, 56 with the zeros and 64 with the length.
    std::string padded = std::string(message) + '\x80';
    while ((padded.size() + sizeof(uint64_t)) % kSha1BlockSize != 0) padded += '\0';
    append_big_endian(padded, uint64_t{message.size()} * 8);

    Sha1State state = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t offset = 0; offset < padded.size(); offset += kSha1BlockSize)
        sha1_add_block(state, &padded[offset]);

    std::string digest;
    for (const uint32_t word : state) append_big_endian(digest, word);
    return digest;
}

}  // namespace orvane
