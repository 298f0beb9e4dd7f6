/*
 * Runs a WebSocket connection as one transfer that asks for outgoing pieces and delivers incoming
 * ones. connect() configures and starts the transfer; from then on give_piece() drains the send
 * queue and take_delivery() rebuilds the peer's messages, both in envelopes that carry opcode,
 * length and a final flag. state_ ties the two directions together: the first request for a piece
 * opens the connection, and report_close() ends it once, whether the peer's Close frame or the end
 * of the transfer comes first.
 */
#include "net/LibWebSocket.h"

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "net/LibCurlService.h"

namespace orvane::net {
namespace {

constexpr const char* kConnectFailed = "connect failed, ";

// Scripts leave an argument out by passing undefined, which reaches us as a text.
std::string_view unless_undefined(std::string_view text) {
    // An argument left out thus counts as empty, which the set-up takes as "no protocols" or "no
    // fixed address".
    return text == "undefined" ? std::string_view() : text;
}

}  // namespace

LibWebSocket::LibWebSocket(LibCurlService& service, const WebSocketParams& params)
    : service_(&service),
      on_open_(params.on_open),
      on_message_(params.on_message),
      on_error_(params.on_error),
      on_close_(params.on_close),
      url_(params.url),
      protocols_(unless_undefined(params.protocols)),
      referrer_(params.referrer),
      address_(unless_undefined(params.address)),
      user_agent_(params.user_agent),
      option_(params.option) {}

// A failure to start is reported through the error callback alone; the close callback stays
// silent, since no connection was begun.
void LibWebSocket::connect() {
    const std::string problem = start_transfer();
    if (!problem.empty()) report_error(kConnectFailed + problem);
}

// The order matters: everything that can be refused comes before the old transfer is cancelled,
// and state_ changes only once the new one has started. After a failure the state is therefore
// what it was, and connect() may be called again.
std::string LibWebSocket::start_transfer() {
    if (state_ != State::NotStarted && state_ != State::Closed) return "WS_ReadyState invalid";
    if (!service_) return "libCurlService is null";

    const Uri uri(url_);
    int port = parse_int(uri.port);
    if (uri.port.empty()) {
        if (uri.kind != UriScheme::Ws && uri.kind != UriScheme::Wss) return "url schema is not ws or wss";
        port = uri.kind == UriScheme::Wss ? 443 : 80;
    }

    const auto request = make_object<LibCurlRequest>(*service_.get(), uri);
    set_options(*request);
    const std::string peer = uri.host + ':' + std::to_string(port);
    // These are the forms of curl's resolve list. "host:443:address" pins the name to an address,
    // and "-host:443" drops an entry that an earlier connection may have pinned.
    request->add_resolve_entry(address_.empty() ? '-' + peer : peer + ':' + address_);
    if (!request->is_set_up()) return "orvane_curl_easy_setopt error";

    // The last connection may still be saying goodbye.
    if (request_) service_->cancel(*request_.get());
    // The strong reference keeps this object alive while the transfer holds the handler, which the
    // read and write callbacks rely on: they get a bare pointer.
    request->on_complete = [self = ObjectPtr(this)](auto, auto, int result) { self->on_ended(result); };
    if (const int result = service_->start(*request); result != kCurlOk) {
        return string_format("orvane_curl_multi_add_handle error code[%d], error msg[%s]", result,
                             orvane_curl_multi_strerror(result));
    }
    state_ = State::Connecting;
    request_ = request;
    incoming_ = {};
    incoming_frame_ = {};
    // Left set, it would swallow the error of a later connection in on_ended().
    refused_ = false;
    return {};
}

void LibWebSocket::set_options(LibCurlRequest& request) {
    constexpr long kIdleSeconds = 120, kProbeSeconds = 60, kConnectMilliseconds = 10'000;
    request.set_text_if_any(CurlOption::Proxy, proxy_);
    request.set_chosen_text(CurlOption::UserAgent, "User-Agent", user_agent_);
    request.set_chosen_text(CurlOption::Referer, "Referer", referrer_);
    request.set_text(CurlOption::WebSocketProtocols, protocols_);
    if (option_ > 0) request.set(CurlOption::WebSocketOption, option_);
    request.set(CurlOption::TcpKeepAlive, true);
    request.set(CurlOption::TcpKeepIdle, kIdleSeconds);
    request.set(CurlOption::TcpKeepIntvl, kProbeSeconds);
    // The upgrade to WebSocket is an HTTP/1.1 request, so a server must not be offered a newer
    // protocol during the TLS handshake.
    request.set(CurlOption::SslEnableAlpn, false);
    request.set(CurlOption::HttpVersion, kCurlHttp11);
    // Ten seconds to connect; an open connection gets no time limit here and relies on the
    // keep-alive probes.
    request.set(CurlOption::ConnectTimeoutMs, kConnectMilliseconds);
    request.on_read<&LibWebSocket::give_piece>(this);
    request.on_write<&LibWebSocket::take_delivery>(this);
}

// The data is copied, and there is no test of the state: a message sent before the connection
// opens waits in the queue until the transfer asks for it.
void LibWebSocket::send(std::string_view data, WebSocketFrameType type) {
    const FrameOpcode opcode = type == WebSocketFrameType::Text ? FrameOpcode::Text : FrameOpcode::Binary;
    send_queue_.push_back({opcode, std::string(data)});
}

// The Close frame queues behind the messages already waiting, so they go out first. A second call
// finds the state Closing and adds no second frame.
void LibWebSocket::close() {
    if (state_ != State::Open) return;
    state_ = State::Closing;
    constexpr uint16_t kCode = CloseStatus::kNormal;
    // The code goes in network byte order: 1000 is 0x03E8 and becomes the bytes 0x03, 0xE8.
    send_queue_.push_back({FrameOpcode::Close, {static_cast<char>(kCode >> 8), static_cast<char>(kCode)}});
}

size_t LibWebSocket::give_piece(char* buffer, size_t size) {
    // The first request for data is the sign that the connection stands. What the open callback
    // sends can leave in this same call.
    if (state_ == State::Connecting) {
        state_ = State::Open;
        if (on_open_) on_open_(this);
    }
    // With only the transfer's reference left, nobody else could ever close the connection.
    if (ref_count() == 1) close();
    if (state_ == State::Closed || send_queue_.empty()) return 0;

    // A message larger than the room goes out over several calls. With 2500 bytes and room for
    // 1000 of payload, the pieces are 1000 with the message's opcode, 1000 as Continuation, and
    // 500 as Continuation with the final flag. An empty message is one final envelope without
    // payload. `size` must be at least FrameEnvelope::kSize.
    const Message& message = send_queue_.front();
    const FrameOpcode opcode = bytes_given_ == 0 ? message.opcode : FrameOpcode::Continuation;
    const size_t count =
        message.payload.copy(buffer + FrameEnvelope::kSize, size - FrameEnvelope::kSize, bytes_given_);
    bytes_given_ += count;
    const bool is_final = bytes_given_ == message.payload.size();
    FrameEnvelope{opcode, is_final, static_cast<uint32_t>(count)}.write(buffer);
    if (is_final) {
        // `message` refers to the front of the queue, so it must not be used after this.
        send_queue_.pop_front();
        bytes_given_ = 0;
    }
    return FrameEnvelope::kSize + count;
}

size_t LibWebSocket::take_delivery(std::string_view bytes) {
    // A remaining length means that these bytes continue the current frame and carry no envelope
    // of their own.
    if (incoming_frame_.length > 0) {
        take_payload(bytes);
    } else if (const std::optional<FrameEnvelope> envelope = FrameEnvelope::read(bytes)) {
        const std::string_view payload = bytes.substr(FrameEnvelope::kSize, envelope->length);
        if (envelope->opcode == FrameOpcode::Close) {
            const CloseStatus status = CloseStatus::read(payload);
            // Worked out before report_close(), which sets the state to Closed. A Close envelope
            // without the final flag stands for a refusal; on a connection already closed it is
            // not reported again.
            refused_ = !envelope->is_final && state_ != State::Closed;
            report_close(status.code, std::string(status.reason));
            // The owner hears of the failure now, not once the peer has let go.
            if (refused_) report_error(ended_text(kCurlFileSizeExceeded));
        } else {
            // A Continuation keeps the opcode with which its message began.
            if (envelope->opcode != FrameOpcode::Continuation) incoming_.opcode = envelope->opcode;
            incoming_frame_ = *envelope;
            take_payload(payload);
        }
    }
    return bytes.size();
}

// Counts the frame down: of 10 announced bytes, 4 arriving leave 6. The message is delivered when
// the count is zero and the frame is final, so an empty final frame completes one as well.
void LibWebSocket::take_payload(std::string_view bytes) {
    bytes = bytes.substr(0, incoming_frame_.length);
    incoming_.payload += bytes;
    incoming_frame_.length -= static_cast<uint32_t>(bytes.size());
    if (incoming_frame_.length > 0 || !incoming_frame_.is_final) return;

    // Taken out first, so that incoming_ is already empty for the next message, whatever the
    // callback does.
    const Message message = std::exchange(incoming_, {});
    if (on_message_) on_message_(this, {message.opcode == FrameOpcode::Text, message.payload});
}

std::string LibWebSocket::ended_text(int result) {
    return string_format("libcurl return code[%d], error msg[%s]", result, orvane_curl_easy_strerror(result));
}

void LibWebSocket::on_ended(int result) {
    constexpr int32_t kNeverOpened = -1;
    std::string text = ended_text(result);
    // Must be read before report_close() overwrites the state.
    const bool never_opened = state_ == State::Connecting;
    if (never_opened) {
        text.insert(0, kConnectFailed);
        report_close(kNeverOpened, text);
    } else {
        report_close(CloseStatus::kNormal, {});
    }
    // A refusal was reported when it arrived, so its failing result is not reported a second time.
    if (never_opened || (result != kCurlOk && !refused_)) report_error(text);
}

void LibWebSocket::report_close(int32_t code, const std::string& reason) {
    // The first caller wins. After a Close frame from the peer, the end of the transfer brings no
    // second close callback.
    if (std::exchange(state_, State::Closed) == State::Closed) return;
    // What was meant for this connection must not reach a later one, nor what came of a message.
    send_queue_.clear();
    bytes_given_ = 0;
    incoming_ = {};
    // Comes last, so that the callback may connect() or send() again without the clearing above
    // wiping out its new messages.
    if (on_close_) on_close_(this, code, reason.c_str(), 1);
}

void LibWebSocket::report_error(const std::string& text) {
    if (on_error_) on_error_(this, text.c_str());
}

}  // namespace orvane::net
