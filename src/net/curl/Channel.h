// The transfers that we carry ourselves: a two-way connection that libcurl sets up (name, proxy, TLS) and
// then leaves to us, and the read of a file that was opened already.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/curl/orvane_curl.h"

namespace orvane::net {

// The options of a transfer that we act on ourselves.
struct ChannelOptions {
    std::string url;
    std::string user_agent;
    std::string referer;
    std::string protocols;
    CurlDataFunction read = nullptr;
    void* read_data = nullptr;
    CurlDataFunction write = nullptr;
    void* write_data = nullptr;
    CurlDataFunction header = nullptr;
    void* header_data = nullptr;
    curl_xferinfo_callback progress = nullptr;
    void* progress_data = nullptr;
    char* error_buffer = nullptr;
    bool no_body = false;
    std::FILE* local_file = nullptr;
    size_t buffer_size = CURL_MAX_WRITE_SIZE;
    std::chrono::milliseconds connect_timeout = std::chrono::minutes(5);
};

class OwnTransfer {
public:
    // The result of the transfer, or nothing while it goes on.
    using Outcome = std::optional<CURLcode>;

    virtual ~OwnTransfer() = default;

    // Does what can be done without waiting.
    virtual Outcome step() = 0;
    // After a write function has paused the transfer: delivers what it paused on, before it returns.
    virtual void resume() {}
};

class Channel : public OwnTransfer {
public:
    // Null unless the URL has one of the channels' schemes. Both arguments must outlive the channel.
    static std::unique_ptr<Channel> open(CURL* easy, const ChannelOptions& options);
    ~Channel() override;

    Outcome step() override;

protected:
    // `address` is an http or https URL of the peer.
    Channel(CURL* easy, const ChannelOptions& options, const std::string& address);

    // One step of a connected channel.
    virtual Outcome exchange() = 0;

    // The count of bytes read. It is 0 when there are none yet, when this step has had its share, and once
    // the connection has ended.
    size_t receive(void* destination, size_t room);
    // Sends what the socket takes of `outgoing_`, and tells whether that was all of it.
    bool flush();
    // Asks the read function for up to `room` bytes. Nothing when it aborts.
    std::optional<std::string_view> pull(size_t room);
    void deliver(std::string_view bytes) const;

    const ChannelOptions& options_;
    std::vector<char> buffer_;
    // TLS wants a write repeated from the same address, so this grows only after a complete flush().
    std::string outgoing_;
    // Set when the peer has hung up or the connection has failed.
    Outcome ended_;

private:
    Outcome connect();

    CURL* const easy_;
    // A pool shared with other transfers would take the connection for an idle one, and close it.
    CURLM* const own_multi_;
    size_t sent_ = 0;
    size_t receive_allowance_ = 0;
    bool connected_ = false;
    bool stepping_ = false;
};

}  // namespace orvane::net
