// The WebSocket transport: whole messages for its owner, pieces in envelopes for its transfer.
#pragma once

#include <deque>
#include <string>

#include "core/net/IWebSocket.h"
#include "net/LibCurlRequest.h"
#include "net/curl/frame_envelope.h"

namespace orvane::net {

class LibWebSocket final : public IWebSocket {
public:
    LibWebSocket(LibCurlService& service, const WebSocketParams& params);

    void set_host_address(std::string_view proxy) override { proxy_ = proxy; }
    void connect() override;
    void send(std::string_view data, WebSocketFrameType type) override;
    void close() override;
    bool allow_mark() const override { return true; }

private:
    enum class State { NotStarted, Connecting, Open, Closing, Closed };

    struct Message {
        FrameOpcode opcode = FrameOpcode::Continuation;
        std::string payload;
    };

    // Returns what went wrong, or nothing.
    std::string start_transfer();
    void set_options(LibCurlRequest& request);
    static std::string ended_text(int result);
    void on_ended(int result);

    size_t give_piece(char* buffer, size_t size);
    size_t take_delivery(std::string_view bytes);
    void take_payload(std::string_view bytes);

    void report_close(int32_t code, const std::string& reason);
    void report_error(const std::string& text);

    WeakPtr<LibCurlService> service_;
    const decltype(WebSocketParams::on_open) on_open_;
    const decltype(WebSocketParams::on_message) on_message_;
    const decltype(WebSocketParams::on_error) on_error_;
    const decltype(WebSocketParams::on_close) on_close_;
    const std::string url_, protocols_, referrer_, address_, user_agent_;
    const int32_t option_;
    std::string proxy_;

    State state_ = State::NotStarted;
    WeakPtr<LibCurlRequest> request_;

    std::deque<Message> send_queue_;
    size_t bytes_given_ = 0;  // Of the first message in the queue.
    Message incoming_;
    FrameEnvelope incoming_frame_{};  // Its length counts down as the payload arrives.
    bool refused_ = false;            // A message of the peer's, and with it the connection.
};

}  // namespace orvane::net
