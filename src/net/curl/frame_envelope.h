// What precedes each piece of a WebSocket message on its way between the transport and its transfer:
//
//     offset 0   "libcurlwebsocket"
//     offset 16  opcode, 32 bits, little-endian
//     offset 20  1 on the last piece of a message
//     offset 21  length of the piece, 32 bits, little-endian
//
// An outgoing piece follows its envelope whole. An incoming one may be spread over several deliveries.
// A peer's close frame is never fragmented, so an incoming close piece that is not the last is the transfer's
// own: it has refused the peer's message, and the connection fails.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace orvane::net {

enum class FrameOpcode : uint32_t { Continuation = 0, Text = 1, Binary = 2, Close = 8 };

struct FrameEnvelope {
    static constexpr std::string_view kMarker = "libcurlwebsocket";
    static constexpr size_t kOpcodeOffset = 16, kFinalOffset = 20, kLengthOffset = 21, kSize = 25;
    static_assert(std::endian::native == std::endian::little);

    FrameOpcode opcode;
    bool is_final;
    uint32_t length;

    // Nothing unless the bytes start with a whole envelope.
    static std::optional<FrameEnvelope> read(std::string_view bytes) {
        if (bytes.size() < kSize || !bytes.starts_with(kMarker)) return std::nullopt;
        FrameEnvelope envelope{.is_final = bytes[kFinalOffset] == 1};
        std::memcpy(&envelope.opcode, &bytes[kOpcodeOffset], sizeof envelope.opcode);
        std::memcpy(&envelope.length, &bytes[kLengthOffset], sizeof envelope.length);
        return envelope;
    }

    // Fills kSize bytes.
    void write(char* bytes) const {
        kMarker.copy(bytes, kMarker.size());
        std::memcpy(bytes + kOpcodeOffset, &opcode, sizeof opcode);
        bytes[kFinalOffset] = is_final;
        std::memcpy(bytes + kLengthOffset, &length, sizeof length);
    }
};

// The payload of a close frame: a big-endian code, then the reason.
struct CloseStatus {
    static constexpr uint16_t kNormal = 1000;
    static constexpr uint16_t kNotGiven = 1005;

    uint16_t code = kNotGiven;
    std::string_view reason;

    static CloseStatus read(std::string_view payload) {
        if (payload.size() < sizeof code) return {};
        const int code = static_cast<uint8_t>(payload[0]) << 8 | static_cast<uint8_t>(payload[1]);
        return {static_cast<uint16_t>(code), payload.substr(2)};
    }
};

}  // namespace orvane::net
