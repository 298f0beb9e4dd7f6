#include "net/curl/WebSocketChannel.h"

#include <wslay/wslay.h>

#include <random>
#include <utility>

namespace orvane::net {
namespace {

constexpr size_t kLongestResponseHead = 16 * 1024;
// Of a message, over all its fragments. A peer that sends more is told that the message is too big.
constexpr uint64_t kLongestMessage = 64 << 20;

// Keys and masks must not be predictable for the page.
std::string random_bytes(size_t count) {
    static std::random_device source;
    std::string bytes;
    while (bytes.size() < count) {
        const unsigned word = source();
        bytes.append(reinterpret_cast<const char*>(&word), sizeof word);
    }
    return bytes.substr(0, count);
}

std::string_view as_text(const uint8_t* bytes, size_t count) {
    return {reinterpret_cast<const char*>(bytes), count};
}

WebSocketChannel& channel_of(void* user) {
    return *static_cast<WebSocketChannel*>(user);
}

// A close frame with a code and no reason, masked as a client's frames must be.
std::string close_frame(uint16_t code) {
    constexpr char kFinalClose = '\x88', kMaskedLengthOfTwo = '\x82';
    const std::string mask = random_bytes(4);
    std::string frame = {kFinalClose, kMaskedLengthOfTwo};
    frame += mask;
    frame += static_cast<char>((code >> 8) ^ static_cast<uint8_t>(mask[0]));
    frame += static_cast<char>((code & 0xFF) ^ static_cast<uint8_t>(mask[1]));
    return frame;
}

}  // namespace

WebSocketChannel::WebSocketChannel(CURL* easy, const ChannelOptions& options, const std::string& address)
    : Channel(easy, options, address),
      handshake_(random_bytes(WebSocketHandshake::kNonceSize), options.protocols),
      deadline_(Clock::now() + options.connect_timeout) {
    outgoing_ = handshake_.request(address, options.user_agent, options.referer);
    if (outgoing_.empty()) ended_ = CURLE_URL_MALFORMAT;
}

WebSocketChannel::~WebSocketChannel() {
    wslay_event_context_free(frames_);
}

wslay_event_callbacks WebSocketChannel::frame_callbacks() {
    using Frames = wslay_event_context_ptr;
    return {
        .recv_callback = [](Frames frames, uint8_t* bytes, size_t room, int, void* user) -> ssize_t {
            if (const size_t count = channel_of(user).receive(bytes, room))
                return static_cast<ssize_t>(count);
            wslay_event_set_error(frames, WSLAY_ERR_WOULDBLOCK);
            return -1;
        },
        .send_callback = [](Frames, const uint8_t* bytes, size_t count, int, void* user) -> ssize_t {
            channel_of(user).outgoing_ += as_text(bytes, count);
            return static_cast<ssize_t>(count);
        },
        .genmask_callback = [](Frames, uint8_t* mask, size_t count, void*) -> int {
            random_bytes(count).copy(reinterpret_cast<char*>(mask), count);
            return 0;
        },
        .on_frame_recv_start_callback = [](Frames frames, const wslay_event_on_frame_recv_start_arg* frame,
                                           void* user) -> void {
            WebSocketChannel& channel = channel_of(user);
            channel.skipping_payload_ = wslay_is_ctrl_frame(frame->opcode);
            // A close frame holds nothing or a code of two bytes; wslay would take a single byte for no code.
            if (frame->opcode == WSLAY_CONNECTION_CLOSE && frame->payload_length == 1) {
                channel.has_broken_close_ = true;
                wslay_event_queue_close(frames, WSLAY_CODE_PROTOCOL_ERROR, nullptr, 0);
                wslay_event_shutdown_read(frames);
            }
            if (channel.skipping_payload_) return;
            if (frame->opcode != WSLAY_CONTINUATION_FRAME) channel.message_received_ = 0;
            channel.message_received_ += frame->payload_length;
            if (channel.message_received_ > kLongestMessage) {
                wslay_event_queue_close(frames, WSLAY_CODE_MESSAGE_TOO_BIG, nullptr, 0);
                wslay_event_shutdown_read(frames);
                channel.skipping_payload_ = true;
                return;
            }
            const auto length = static_cast<uint32_t>(frame->payload_length);
            channel.deliver_piece({FrameOpcode{frame->opcode}, frame->fin != 0, length}, {});
        },
        .on_frame_recv_chunk_callback = [](Frames, const wslay_event_on_frame_recv_chunk_arg* chunk,
                                           void* user) -> void {
            const WebSocketChannel& channel = channel_of(user);
            if (!channel.skipping_payload_) channel.deliver(as_text(chunk->data, chunk->data_length));
        },
        .on_msg_recv_callback = [](Frames, const wslay_event_on_msg_recv_arg* message, void* user) -> void {
            if (message->opcode != WSLAY_CONNECTION_CLOSE || channel_of(user).has_broken_close_) return;
            const auto length = static_cast<uint32_t>(message->msg_length);
            channel_of(user).deliver_piece({FrameOpcode::Close, true, length}, as_text(message->msg, length));
        },
    };
}

Channel::Outcome WebSocketChannel::exchange() {
    Outcome outcome = frames_ ? std::nullopt : shake_hands();
    if (frames_ && !outcome) outcome = exchange_frames();
    if (!outcome && deadline_ && Clock::now() > *deadline_) return CURLE_OPERATION_TIMEDOUT;
    return outcome;
}

Channel::Outcome WebSocketChannel::shake_hands() {
    flush();
    // Byte by byte, since whatever follows the head is already a frame.
    while (!response_head_.ends_with(WebSocketHandshake::kEndOfHead)) {
        char next;
        if (receive(&next, 1) == 0) return ended_ == CURLE_OK ? CURLE_GOT_NOTHING : ended_;
        response_head_ += next;
        if (response_head_.size() > kLongestResponseHead) return CURLE_WEIRD_SERVER_REPLY;
    }
    if (!handshake_.is_accepted_by(response_head_)) return CURLE_WEIRD_SERVER_REPLY;

    const wslay_event_callbacks callbacks = frame_callbacks();
    if (wslay_event_context_client_init(&frames_, &callbacks, this) != 0) return CURLE_OUT_OF_MEMORY;
    wslay_event_config_set_no_buffering(frames_, 1);
    deadline_.reset();
    // The owner learns from this first request for bytes that the connection is open.
    return send_frames() ? Outcome() : CURLE_READ_ERROR;
}

Channel::Outcome WebSocketChannel::exchange_frames() {
    if (const int failure = wslay_event_recv(frames_); failure != 0) return break_off(failure);
    if (!send_frames()) return CURLE_READ_ERROR;

    const bool has_said_goodbye = wslay_event_get_close_sent(frames_) && outgoing_.empty();
    if (wslay_event_get_close_received(frames_) && !has_broken_close_) {
        if (has_said_goodbye || ended_) return CURLE_OK;
    } else if (!wslay_event_get_read_enabled(frames_)) {
        // The peer broke the protocol, and has been told so.
        if (wslay_event_get_status_code_sent(frames_) != WSLAY_CODE_MESSAGE_TOO_BIG) return CURLE_RECV_ERROR;
        return refuse_message();
    }
    if (!deadline_ && (has_said_goodbye || wslay_event_get_close_received(frames_))) {
        deadline_ = Clock::now() + options_.connect_timeout;
    }
    return ended_;
}

// A frame whose head wslay refuses (a control frame that is fragmented or longer than 125 bytes, a length
// not in its shortest form) leaves it with a close frame without a code, which it never sends: the peer is
// told 1002 here, as for the protocol errors that wslay answers itself.
Channel::Outcome WebSocketChannel::break_off(int failure) {
    const bool is_peers_fault = failure == WSLAY_ERR_CALLBACK_FAILURE && !ended_;
    if (is_peers_fault && !wslay_event_get_close_sent(frames_) && flush()) {
        outgoing_ = close_frame(WSLAY_CODE_PROTOCOL_ERROR);
        flush();
    }
    return CURLE_RECV_ERROR;
}

// Tells the transport that the connection fails with 1009, and drops what the peer still sends until it has
// read the close frame and hung up: hanging up first could lose the frame.
Channel::Outcome WebSocketChannel::refuse_message() {
    if (!deadline_) {
        const char code[] = {char{WSLAY_CODE_MESSAGE_TOO_BIG >> 8},
                             static_cast<char>(WSLAY_CODE_MESSAGE_TOO_BIG & 0xFF)};
        deliver_piece({FrameOpcode::Close, false, sizeof code}, {code, sizeof code});
        deadline_ = Clock::now() + options_.connect_timeout;
    }
    while (receive(buffer_.data(), buffer_.size()) > 0) continue;
    return ended_ || Clock::now() > *deadline_ ? Outcome(CURLE_FILESIZE_EXCEEDED) : std::nullopt;
}

// wslay lets a close frame overtake the messages that wait, so it is given one piece at a time.
// False when the read function aborts.
bool WebSocketChannel::send_frames() {
    while (flush()) {
        wslay_event_send(frames_);
        if (!outgoing_.empty()) continue;

        const std::optional<std::string_view> piece = pull(buffer_.size());
        const std::optional<FrameEnvelope> envelope = FrameEnvelope::read(piece.value_or(""));
        if (!envelope) return piece.has_value();
        queue_piece(*envelope, piece->substr(FrameEnvelope::kSize));
    }
    return true;
}

// wslay refuses whatever follows a close frame, which is as it should be.
void WebSocketChannel::queue_piece(const FrameEnvelope& envelope, std::string_view payload) {
    if (envelope.opcode != FrameOpcode::Continuation) message_opcode_ = envelope.opcode;
    message_ += payload;
    if (!envelope.is_final) return;

    const std::string message = std::exchange(message_, {});
    const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
    if (message_opcode_ != FrameOpcode::Close) {
        const wslay_event_msg whole{static_cast<uint8_t>(message_opcode_), bytes, message.size()};
        wslay_event_queue_msg(frames_, &whole);
    } else {
        const CloseStatus status = CloseStatus::read(message);
        wslay_event_queue_close(frames_, status.code, reinterpret_cast<const uint8_t*>(status.reason.data()),
                                status.reason.size());
    }
}

void WebSocketChannel::deliver_piece(const FrameEnvelope& envelope, std::string_view payload) const {
    std::string piece(FrameEnvelope::kSize, '\0');
    envelope.write(piece.data());
    deliver(piece.append(payload));
}

}  // namespace orvane::net
