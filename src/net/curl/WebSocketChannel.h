// A WebSocket connection: the handshake, then wslay's frames on one side and envelopes on the other.
// wslay answers pings and close frames by itself.
#pragma once

#include "net/curl/Channel.h"
#include "net/curl/WebSocketHandshake.h"
#include "net/curl/frame_envelope.h"

struct wslay_event_context;
struct wslay_event_callbacks;

namespace orvane::net {

class WebSocketChannel final : public Channel {
public:
    WebSocketChannel(CURL* easy, const ChannelOptions& options, const std::string& address);
    ~WebSocketChannel() override;

private:
    using Clock = std::chrono::steady_clock;

    static wslay_event_callbacks frame_callbacks();

    Outcome exchange() override;
    Outcome shake_hands();
    Outcome exchange_frames();
    Outcome break_off(int failure);
    bool send_frames();
    Outcome refuse_message();
    void queue_piece(const FrameEnvelope& envelope, std::string_view payload);
    void deliver_piece(const FrameEnvelope& envelope, std::string_view payload) const;

    WebSocketHandshake handshake_;
    std::string response_head_;
    // For the opening handshake, and later for the closing one.
    std::optional<Clock::time_point> deadline_;

    wslay_event_context* frames_ = nullptr;  // Null until the handshake is done.
    // The payload of the frame under way is not the transport's: a control frame, or one past the bound.
    bool skipping_payload_ = false;
    // The peer's close frame was malformed, and the peer has been told 1002.
    bool has_broken_close_ = false;
    uint64_t message_received_ = 0;  // Of the incoming message, so far.
    // The outgoing message whose last piece is still to come.
    FrameOpcode message_opcode_ = FrameOpcode::Text;
    std::string message_;
};

}  // namespace orvane::net
