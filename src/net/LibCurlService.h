// The network service over curl. There is no network thread: the tick drives every transfer.
#pragma once

#include <deque>
#include <limits>
#include <unordered_set>
#include <vector>

#include "core/helper/time/ITickable.h"
#include "core/net/INetService.h"
#include "net/LibCurlRequest.h"

namespace orvane::net {

class LibCurlService final : public INetService, public ITickable {
public:
    // Makes a service the container's own, and its loader the first that is asked.
    static void install();

    LibCurlService();
    ~LibCurlService() override;

    LibCurlService& RegisterAsHttpLoader();

    ObjectPtr<IWebSocket> create_web_socket(const WebSocketParams& params) override;
    ObjectPtr<IXMLHttpRequest> create_xml_http_request(const XHRCallbackTable& callbacks) override;
    ObjectPtr<ITcpSocket> create_tcp_socket(const TcpSocketCallbacks& callbacks,
                                            uint32_t prefix_size) override;
    bool destroy_xml_http_request(ObjectPtr<IXMLHttpRequest> transport) override;

    RequestLog get_request_log() const override { return request_log_; }
    // Starts the entry of an address afresh. The reference stays valid for the life of the service.
    RequestLogEntry& log_start(const Uri& uri);

    double get_net_timeout() const override { return net_timeout_; }
    void set_net_timeout(double milliseconds) override { net_timeout_ = milliseconds; }
    uint32_t get_http_version() const override { return http_version_; }
    void set_http_version(uint32_t version) override { http_version_ = version; }
    uint32_t get_thread_mode() const override { return thread_mode_; }
    void set_thread_mode(uint32_t mode) override { thread_mode_ = mode; }
    const std::string& get_encoding_mode() const override { return encoding_mode_; }
    void set_encoding_mode(std::string_view mode) override { encoding_mode_ = mode; }
    void set_enable_poll(bool enable) override;
    void apply_env_config() override;
    // The encoding mode when it is "gzip" or "deflate", and otherwise empty.
    std::string_view compression() const;

    // Holds the record until a tick has completed it. Returns curl's multi result; unless that is kCurlOk,
    // the completion is dropped.
    int start(LibCurlRequest& request);
    // Ends a transfer and drops its completion. Not from that transfer's own curl callbacks.
    void cancel(LibCurlRequest& request);
    // Blocks until this transfer has ended, and completes it. The caller may be in the middle of a script, so
    // other transfers advance meanwhile but are completed only by the next tick.
    void wait_for(LibCurlRequest& request);
    // Data is moving: the tick should poll once more if it has the time.
    void poll_again() { poll_again_ = true; }
    // Whether the tick has used up its time. Outside a tick there is no limit.
    bool is_out_of_time() const;
    // Of the ticks so far: a number for the one under way.
    uint64_t tick_count() const { return tick_count_; }
    // The request holds more to unpack, or curl more to deliver, than the tick had time for. It is given time
    // in the next ticks, and completed only when it is done.
    void unpack_later(LibCurlRequest& request);

    void tick(float delta_seconds) override;
    const char* getName() const override { return "LibCurlService"; }

private:
    int poll(int wait_milliseconds);
    void detach(LibCurlRequest& request);
    void complete(LibCurlRequest& request);
    void cancel_all();
    void go_on_unpacking();
    void stop_unpacking(LibCurlRequest& request);

    CurlMulti* multi_;
    std::unordered_set<ObjectPtr<LibCurlRequest>> running_;
    std::deque<ObjectPtr<LibCurlRequest>> ended_;  // Waiting for their completion.
    // With more to unpack than their tick had time for: running, paused, or ended and not yet completed.
    std::vector<ObjectPtr<LibCurlRequest>> unpacking_;
    static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();
    double deadline_ms_ = kNoDeadline;  // Of the tick under way.
    uint64_t tick_count_ = 0;
    bool poll_again_ = false;
    RequestLog request_log_;

    double net_timeout_ = 1;
    uint32_t http_version_ = 0;
    uint32_t thread_mode_ = 1;
    std::string encoding_mode_;
};

}  // namespace orvane::net
