/*
 * Carries a raw byte stream over one transfer, which takes queued bytes through give_bytes() and
 * hands over received ones through take_bytes(). With a prefix size of zero, received bytes go
 * straight to the owner; otherwise they are split into messages, which wait for the tick or for
 * the end of the connection. state_ decides what the transfer is told and whether its end counts
 * as a failed connect or as a close.
 */
#include "net/TcpSocket.h"

#include <algorithm>

#include "common/public/activity.h"
#include "core/helper/time/TimeMgr.h"
#include "net/LibCurlService.h"

namespace orvane::net {
namespace {

// Moves bytes from `source` until `target` has this size, and tells whether it has.
bool fill_to(std::string& target, size_t size, std::string_view& source) {
    // `target` must not be longer than `size` already. With size 4, 3 bytes in the target and 5 in
    // the source, one byte moves, four stay for the next field, and the answer is true.
    const std::string_view moved = source.substr(0, size - target.size());
    target += moved;
    source.remove_prefix(moved.size());
    return target.size() == size;
}

uint32_t announced_length(std::string_view prefix) {
    uint32_t length = 0;
    // The bytes are copied in memory order, so on a little-endian machine 05 00 00 00 reads as 5.
    if (prefix.size() == sizeof length) prefix.copy(reinterpret_cast<char*>(&length), sizeof length);
    return length;
}

}  // namespace

TcpSocket::TcpSocket(LibCurlService& service, const TcpSocketCallbacks& callbacks, uint32_t prefix_size)
    : service_(&service), callbacks_(callbacks), prefix_size_(prefix_size) {}

void TcpSocket::connect(std::string_view host, uint32_t port) {
    // A socket that is connecting, connected or closing ignores the call, without a callback.
    if (!service_ || (state_ != State::New && state_ != State::Ended)) return;
    state_ = State::Connecting;
    // Half a message from the last connection must not be joined to the first bytes of this one.
    // The send queue stays: it may hold what was sent ahead of connecting.
    prefix_.clear();
    body_.clear();

    const Uri address("tcp://" + std::string(host) + ':' + std::to_string(port));
    const auto request = make_object<LibCurlRequest>(*service_.get(), address);
    const auto ended = [self = ObjectPtr(this)](const auto&...) { self->on_ended(); };
    request->on_read<&TcpSocket::give_bytes>(this);
    request->on_write<&TcpSocket::take_bytes>(this);
    request->on_complete = ended;
    // A transfer that cannot start ends through the same handler as one that ran, so the owner
    // gets on_connect with false.
    if (!request->is_set_up() || service_->start(*request) != kCurlOk) TimeMgr::post(ended);
}

uint32_t TcpSocket::send(std::string_view bytes) {
    const auto length = static_cast<uint32_t>(bytes.size());
    if (prefix_size_ != 0) {
        // Highest byte first: a length of 300 goes out as 00 00 01 2C. The return value leaves the
        // prefix out.
        for (const int shift : {24, 16, 8, 0}) send_queue_.push_back(static_cast<char>(length >> shift));
    }
    send_queue_.insert(send_queue_.end(), bytes.begin(), bytes.end());
    return length;
}

// What was meant for this connection, perhaps part of a message, must not open the next one.
void TcpSocket::close() {
    // The transfer ends when it next asks for bytes and give_bytes() answers with the abort value.
    state_ = State::Closing;
    send_queue_.clear();
}

size_t TcpSocket::give_bytes(char* buffer, size_t room) {
    // Tested first: after close() a connection that was still being made is no longer announced as
    // connected.
    if (state_ == State::Closing) return kCurlReadAbort;
    if (state_ == State::Connecting) {
        state_ = State::Connected;
        if (callbacks_.on_connect) callbacks_.on_connect(this, true);
    }
    // Zero, for want of bytes or of room, means nothing for now; it does not end the connection.
    const size_t count = std::min(room, send_queue_.size());
    const auto end = send_queue_.begin() + static_cast<ptrdiff_t>(count);
    std::copy(send_queue_.begin(), end, buffer);
    send_queue_.erase(send_queue_.begin(), end);
    return count;
}

size_t TcpSocket::take_bytes(std::string_view bytes) {
    if (prefix_size_ != 0) {
        split_into_messages(bytes);
    } else if (callbacks_.on_data) {
        callbacks_.on_data(this, bytes);
    }
    return bytes.size();
}

// An empty message is complete only when a further byte has arrived.
void TcpSocket::split_into_messages(std::string_view bytes) {
    // With a prefix size of 4, the bytes 05 00 00 00, "hello", 03 00 yield one message and leave
    // two bytes in prefix_. The next call goes on from there, and likewise from a half-filled
    // body_.
    while (fill_to(prefix_, prefix_size_, bytes) && !bytes.empty()) {
        if (!fill_to(body_, announced_length(prefix_), bytes)) return;
        messages_.push_back(std::exchange(body_, {}));
        prefix_.clear();
    }
}

void TcpSocket::deliver_messages() {
    // A callback may drop the owner's last reference, and the loop still needs callbacks_.
    const ObjectPtr<TcpSocket> self(this);
    // The list is taken out whole, so what arrives during a callback goes to a fresh list and
    // waits for the next delivery.
    for (const std::string& message : std::exchange(messages_, {})) {
        activity::note();
        if (callbacks_.on_data) callbacks_.on_data(this, message);
    }
}

void TcpSocket::on_ended() {
    // An owner that hears of the end may let the socket go, and with it the peer's last words.
    deliver_messages();
    // The new state is set before the report, so the owner may connect() again from within it.
    const bool was_connecting = std::exchange(state_, State::Ended) == State::Connecting;
    // After a failed connect the queue is kept for another attempt.
    if (!was_connecting) send_queue_.clear();
    if (const auto report = was_connecting ? callbacks_.on_connect : callbacks_.on_close) report(this, false);
}

}  // namespace orvane::net
