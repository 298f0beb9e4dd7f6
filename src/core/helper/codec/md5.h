// MD5 digests (RFC 1321), for cache entry names and the file digests that scripts ask for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

using Md5Digest = std::array<uint8_t, 16>;

inline constexpr int kMd5FileUnreadable = -3;

// No bytes give a digest of zeros, not the MD5 of the empty message.
Md5Digest md5_buffer(std::string_view bytes);
// md5_buffer as 16 raw bytes, or with `hex` as 32 upper-case digits.
std::string md5_string(std::string_view bytes, bool hex);
// Returns 0, or kMd5FileUnreadable with `digest` unchanged.
int md5_file(std::string_view path, std::string& digest, bool hex);
// 16 raw bytes become 32 digits, 32 characters stay as they are, and anything else gives the empty text.
std::string md5_to_hex(std::string_view digest);

}  // namespace orvane
