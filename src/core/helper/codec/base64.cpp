#include "core/helper/codec/base64.h"

#include <array>

#include "common/public/string_util.h"

namespace orvane {
namespace {

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kBase64Foreign = 0xFF;

constexpr std::array<uint8_t, 256> kBase64Values = [] {
    std::array<uint8_t, 256> values{};
    values.fill(kBase64Foreign);
    for (uint8_t value = 0; value < 64; ++value) values[static_cast<uint8_t>(kBase64Alphabet[value])] = value;
    return values;
}();

}  // namespace

std::vector<uint8_t> base64_decode(std::string_view text) {
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t bits = 0;
    int bit_count = 0;
    for (const char c : text) {
        const uint8_t value = kBase64Values[static_cast<uint8_t>(c)];
        if (value == kBase64Foreign) {
            if (contains(kWhitespace, c)) continue;
            break;
        }
        bits = bits << 6 | value;
        bit_count += 6;
        if (bit_count >= 8) {
            bit_count -= 8;
            bytes.push_back(static_cast<uint8_t>(bits >> bit_count));
        }
    }
    return bytes;
}

std::string base64_encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t start = 0; start < bytes.size(); start += 3) {
        const std::string_view group = bytes.substr(start, 3);
        uint32_t bits = 0;
        for (size_t i = 0; i < 3; ++i)
            bits = bits << 8 | (i < group.size() ? static_cast<uint8_t>(group[i]) : 0u);
        for (size_t i = 0; i < 4; ++i)
            text += i <= group.size() ? kBase64Alphabet[bits >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

}  // namespace orvane
