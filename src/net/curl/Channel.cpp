/*
 * Drives a raw TCP or WebSocket connection on a curl handle that only connects, after which bytes
 * are sent and received directly. Channel::open() picks the kind by scheme, and each step() first
 * advances the connecting and then, once connected, calls the kind's exchange(). An empty outcome
 * means that the connection goes on; a code ends it. receive() and flush() record the first end or
 * error in ended_, so data received before it can still be delivered.
 */
#include "net/curl/Channel.h"

#include <algorithm>
#include <utility>

#include "common/public/string_util.h"
#include "net/curl/WebSocketChannel.h"

namespace orvane::net {
namespace {

// Keeps a peer that sends without pause from holding up the frame.
constexpr size_t kBytesReceivedPerStep = 256 * 1024;

class TcpChannel final : public Channel {
public:
    TcpChannel(CURL* easy, const ChannelOptions& options, const std::string& address)
        : Channel(easy, options, address) {
        // The environment's HTTP proxy is not meant for raw connections.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
    }

private:
    // New bytes are asked for only when the earlier ones are all sent, so outgoing_ never holds
    // more than one buffer. When the socket is full, the room is zero, the answer is empty and the
    // loop stops.
    Outcome exchange() override {
        // The read function is asked even when there is no room, so that it can always end the transfer.
        for (bool more = true; more;) {
            const std::optional<std::string_view> bytes = pull(flush() ? buffer_.size() : 0);
            if (!bytes) return CURLE_READ_ERROR;
            outgoing_ += *bytes;
            more = !bytes->empty();
        }
        while (const size_t count = receive(buffer_.data(), buffer_.size())) deliver({buffer_.data(), count});
        // Checked after receiving, so the peer's last bytes reach the owner ahead of the end.
        return ended_;
    }
};

}  // namespace

std::unique_ptr<Channel> Channel::open(CURL* easy, const ChannelOptions& options) {
    const size_t scheme_end = options.url.find("://");
    if (scheme_end == std::string::npos || !options.read || !options.write) return nullptr;
    const std::string scheme = to_lower(options.url.substr(0, scheme_end));
    const std::string address = (scheme == "wss" ? "https" : "http") + options.url.substr(scheme_end);

    if (scheme == "tcp") return std::make_unique<TcpChannel>(easy, options, address);
    if (scheme == "ws" || scheme == "wss") return std::make_unique<WebSocketChannel>(easy, options, address);
    return nullptr;
}

Channel::Channel(CURL* easy, const ChannelOptions& options, const std::string& address)
    : options_(options), buffer_(options.buffer_size), easy_(easy), own_multi_(curl_multi_init()) {
    curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_ONLY, 1L);
    // A proxy must pass the bytes through untouched, hence a CONNECT tunnel even for plain http.
    curl_easy_setopt(easy, CURLOPT_HTTPPROXYTUNNEL, 1L);
    // Kept for connect(), since a constructor has no outcome to return.
    if (curl_multi_add_handle(own_multi_, easy) != CURLM_OK) ended_ = CURLE_FAILED_INIT;
}

Channel::~Channel() {
    // The handle must leave the multi handle before that is cleaned up. It is not freed here.
    curl_multi_remove_handle(own_multi_, easy_);
    curl_multi_cleanup(own_multi_);
}

Channel::Outcome Channel::step() {
    // One of our callbacks may be waiting for a synchronous load.
    if (std::exchange(stepping_, true)) return std::nullopt;
    receive_allowance_ = kBytesReceivedPerStep;
    // A connection completed in this call exchanges data in the same step.
    Outcome outcome = connected_ ? std::nullopt : connect();
    if (connected_) outcome = exchange();
    stepping_ = false;
    return outcome;
}

Channel::Outcome Channel::connect() {
    int count = 0;
    curl_multi_perform(own_multi_, &count);
    // For a connect-only handle, done means connected, unless the result is an error.
    if (const CURLMsg* done = curl_multi_info_read(own_multi_, &count)) {
        if (done->data.result != CURLE_OK) return done->data.result;
        connected_ = true;
    }
    return ended_;
}

size_t Channel::receive(void* destination, size_t room) {
    room = std::min(room, receive_allowance_);
    if (room == 0) return 0;
    size_t count = 0;
    const CURLcode result = curl_easy_recv(easy_, destination, room, &count);
    // No bytes with CURLE_OK means that the peer has closed, so ended_ then holds a success code.
    // CURLE_AGAIN just means nothing for now.
    if (count == 0 && result != CURLE_AGAIN && !ended_) ended_ = result;
    // An empty read also uses up the allowance, so curl is not asked again in this step.
    receive_allowance_ = count > 0 ? receive_allowance_ - count : 0;
    return count;
}

bool Channel::flush() {
    while (sent_ < outgoing_.size()) {
        size_t count = 0;
        const CURLcode result = curl_easy_send(easy_, &outgoing_[sent_], outgoing_.size() - sent_, &count);
        if (result != CURLE_OK && result != CURLE_AGAIN && !ended_) ended_ = result;
        // The rest waits for a later call: if 600 of 1000 bytes went out, sent_ is 600 and sending
        // resumes there.
        if (count == 0) return false;
        sent_ += count;
    }
    outgoing_.clear();
    sent_ = 0;
    return true;
}

// The view points into buffer_, which the next pull() or receive() overwrites, so its bytes must
// be copied before that. `room` must not exceed the buffer's size.
std::optional<std::string_view> Channel::pull(size_t room) {
    const size_t count = options_.read(buffer_.data(), 1, room, options_.read_data);
    // The read function's abort value is larger than the room, and is told apart from a count that
    // way.
    if (count > room) return std::nullopt;
    return std::string_view(buffer_.data(), count);
}

void Channel::deliver(std::string_view bytes) const {
    if (!bytes.empty()) options_.write(const_cast<char*>(bytes.data()), 1, bytes.size(), options_.write_data);
}

}  // namespace orvane::net
