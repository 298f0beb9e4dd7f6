#include "core/script/ScriptBuffer.h"

#include <algorithm>

#include "common/public/log.h"
#include "core/helper/codec/base64.h"

namespace orvane::script {
namespace {

constexpr std::string_view kContainerMagic = "QJBC";
constexpr std::string_view kReversedContainerMagic = "CBJQ";
constexpr std::string_view kBase64Magic = "ORV1";
constexpr std::string_view kBinaryMagic = "ORV2";
constexpr std::string_view kTrailerMagic = "pext";
constexpr size_t kMagicSize = 4;

std::vector<uint8_t> wrapped_payload(std::string_view bytes) {
    if (bytes.size() <= kMagicSize) return {};
    const std::string_view payload = bytes.substr(kMagicSize);
    if (bytes.starts_with(kBinaryMagic)) return {payload.begin(), payload.end()};
    if (!bytes.starts_with(kBase64Magic)) return {};

    std::vector<uint8_t> decoded = base64_decode(payload);
    if (!decoded.empty() && decoded.front() != 0) return decoded;
    log::debug("invalid js buffer");
    return {};
}

}  // namespace

std::optional<ScriptBuffer> ScriptBuffer::unwrap(std::string_view bytes) {
    ScriptBuffer buffer;
    if (bytes.starts_with(kContainerMagic) || bytes.starts_with(kReversedContainerMagic)) {
        buffer.borrowed_ = {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
        return buffer;
    }
    buffer.unwrapped_ = wrapped_payload(bytes);
    if (buffer.unwrapped_.size() < kMagicSize) return std::nullopt;
    std::ranges::copy(kContainerMagic, buffer.unwrapped_.begin());
    return buffer;
}

std::span<const uint8_t> ScriptBuffer::source_map_record() const {
    constexpr size_t kTrailerSize = sizeof(uint32_t) + kMagicSize;
    const std::span<const uint8_t> bytes = container();
    if (bytes.size() < kTrailerSize || !std::ranges::equal(bytes.last(kMagicSize), kTrailerMagic)) return {};

    const std::span<const uint8_t> trailer = bytes.last(kTrailerSize);
    const std::span<const uint8_t> body = bytes.first(bytes.size() - kTrailerSize);
    const uint32_t length = trailer[0] | trailer[1] << 8 | trailer[2] << 16 | uint32_t{trailer[3]} << 24;
    return length <= body.size() ? body.last(length) : std::span<const uint8_t>();
}

}  // namespace orvane::script
