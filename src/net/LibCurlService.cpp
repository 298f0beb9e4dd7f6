/*
 * Drives the transfers on curl's multi handle from the main thread's tick. start() puts a request
 * into running_, poll() moves it to ended_ when curl reports its end, and complete() calls its
 * completion. A request with data left for a later tick also stands in unpacking_, which holds
 * back a successful completion until go_on_unpacking() has dealt with it. The requests consult
 * deadline_ms_ and tick_count_ from within curl's callbacks, so tick() sets both before it lets
 * curl run. wait_for() uses the same poll() with the deadline lifted.
 */
#include "net/LibCurlService.h"

#include <algorithm>

#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "common/public/log.h"
#include "common/public/number_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "net/LCSLoader.h"
#include "net/LibCurlXMLHttpRequest.h"
#include "net/LibWebSocket.h"
#include "net/TcpSocket.h"
#include "platform/clock.h"
#include "platform/environment.h"

namespace orvane::net {
namespace {

constexpr const char* kTickZone = "orvane::net::LibCurlService::tick";

}  // namespace

void LibCurlService::install() {
    const auto service = make_object<LibCurlService>();
    service->RegisterAsHttpLoader();
    Container& container = Container::instance();
    container.set_service<INetService>(service);
    container.set_service<INetSettings>(service);
    // What the completions hold is released while every other service is still there.
    container.sigOnShutdown.connect([weak = WeakPtr<LibCurlService>(service)] {
        if (weak) weak->cancel_all();
    });
}

LibCurlService::LibCurlService() {
    constexpr long kStreamsPerConnection = 4;
    orvane_curl_global_init(kCurlGlobalAll);
    multi_ = orvane_curl_multi_init();
    orvane_curl_multi_setopt(multi_, CurlMultiOption::MaxConcurrentStreams, kStreamsPerConnection);
}

LibCurlService::~LibCurlService() {
    // The easy handles must leave the multi handle before it is cleaned up, and curl's global
    // state goes last.
    cancel_all();
    orvane_curl_multi_cleanup(multi_);
    orvane_curl_global_cleanup();
}

LibCurlService& LibCurlService::RegisterAsHttpLoader() {
    Container::instance().data_stream_mgr().addLoader(make_object<LCSLoader>(*this));
    return *this;
}

ObjectPtr<IWebSocket> LibCurlService::create_web_socket(const WebSocketParams& params) {
    return make_object<LibWebSocket>(*this, params);
}

ObjectPtr<IXMLHttpRequest> LibCurlService::create_xml_http_request(const XHRCallbackTable& callbacks) {
    return make_object<LibCurlXMLHttpRequest>(*this, callbacks);
}

ObjectPtr<ITcpSocket> LibCurlService::create_tcp_socket(const TcpSocketCallbacks& callbacks,
                                                        uint32_t prefix_size) {
    return make_object<TcpSocket>(*this, callbacks, prefix_size);
}

bool LibCurlService::destroy_xml_http_request(ObjectPtr<IXMLHttpRequest> transport) {
    if (transport) {
        transport->set_user_data(nullptr);
        transport->abort();
    }
    return true;
}

RequestLogEntry& LibCurlService::log_start(const Uri& uri) {
    const double now = get_time_seconds();
    if (request_log_.start_time == 0) request_log_.start_time = now;
    // A second load of an address overwrites the same entry, so a reference from the first load
    // then shows the second.
    return request_log_.entries[uri.text] = {.url = uri.text, .start_time = now};
}

void LibCurlService::set_enable_poll(bool) {
    log::warning("LibCurlService setEnablePoll not support");
}

void LibCurlService::apply_env_config() {
    const int limit = parse_int(getEnv("OV_NET_MAX_HOST_CONNECTIONS"));
    if (limit > 0) orvane_curl_multi_setopt(multi_, CurlMultiOption::MaxHostConnections, limit);
}

std::string_view LibCurlService::compression() const {
    // The view points into encoding_mode_ and lasts until that is set again.
    return encoding_mode_ == "gzip" || encoding_mode_ == "deflate" ? encoding_mode_ : std::string_view();
}

int LibCurlService::start(LibCurlRequest& request) {
    const int result = orvane_curl_multi_add_handle(multi_, request.handle_);
    if (result == kCurlOk) {
        // This reference keeps the record alive while curl holds bare pointers to it.
        running_.insert(&request);
    } else {
        request.on_complete = nullptr;
    }
    return result;
}

void LibCurlService::cancel(LibCurlRequest& request) {
    // detach() may drop the last other reference while the request is still in use below.
    const ObjectPtr<LibCurlRequest> held(&request);
    if (running_.contains(held)) detach(request);
    stop_unpacking(request);
    request.on_complete = nullptr;
}

void LibCurlService::cancel_all() {
    while (!running_.empty()) cancel(**running_.begin());
    // Both lists are emptied before the walk, because cancel() erases from unpacking_ and would
    // otherwise invalidate the loop over it.
    for (const ObjectPtr<LibCurlRequest>& request : std::exchange(ended_, {})) cancel(*request);
    for (const ObjectPtr<LibCurlRequest>& request : std::exchange(unpacking_, {})) cancel(*request);
}

// With no time at all, one piece is unpacked.
bool LibCurlService::is_out_of_time() const {
    return get_time_ms() >= deadline_ms_;
}

void LibCurlService::unpack_later(LibCurlRequest& request) {
    if (std::ranges::find(unpacking_, &request) == unpacking_.end()) unpacking_.emplace_back(&request);
}

void LibCurlService::stop_unpacking(LibCurlRequest& request) {
    std::erase(unpacking_, ObjectPtr<LibCurlRequest>(&request));
}

// Resumes a transfer that paused once it has nothing left to unpack, and completes one that has ended.
void LibCurlService::go_on_unpacking() {
    // One that pauses again meanwhile is put back at the end, for the next tick.
    for (size_t index = 0, left = unpacking_.size(); index < unpacking_.size() && left > 0; --left) {
        // With A, B, C listed, left starts at 3. If A is done, resumes and pauses again, the list
        // becomes B, C, A with index still 0. B is not done and moves index to 1, C is done and
        // erased, and left reaches 0 before A comes up again.
        const ObjectPtr<LibCurlRequest> request = unpacking_[index];
        if (!request->go_on_unpacking()) {
            ++index;
            continue;
        }
        // Erased before the resume: otherwise unpack_later() would find the old entry and add
        // nothing, and the erase would then lose the request.
        unpacking_.erase(unpacking_.begin() + static_cast<ptrdiff_t>(index));
        if (!running_.contains(request)) {
            ended_.push_back(request);
        } else if (std::exchange(request->is_paused_, false)) {
            // This delivers again at once, and may put the request back.
            orvane_curl_easy_pause(request->handle_, kCurlPauseContinue);
        }
    }
}

void LibCurlService::detach(LibCurlRequest& request) {
    // curl wants an easy handle out of its multi handle before it is cleaned up. The erase comes
    // last since it drops a reference; cancel() and poll() hold another.
    orvane_curl_multi_remove_handle(multi_, request.handle_);
    request.release_handle();
    running_.erase(&request);
}

void LibCurlService::wait_for(LibCurlRequest& request) {
    constexpr int kLongestWaitMilliseconds = 20;
    // The caller waits anyway, so the answer is unpacked as it arrives.
    const double deadline = std::exchange(deadline_ms_, kNoDeadline);
    while (running_.contains(&request)) poll(kLongestWaitMilliseconds);
    deadline_ms_ = deadline;
    // The request also stays in ended_. A later pass over that queue finds the completion taken
    // and calls nothing.
    complete(request);
}

void LibCurlService::tick(float) {
    if (running_.empty() && ended_.empty() && unpacking_.empty()) return;
    // A completion reaches the host, which may shut the engine down.
    const ObjectPtr<LibCurlService> self(this);
    const double started = get_time_ms();
    deadline_ms_ = started + net_timeout_;
    ++tick_count_;
    go_on_unpacking();
    int running_count = 0;
    do {
        // Cleared before the poll, in which append_body() sets it again when data arrives.
        poll_again_ = false;
        running_count = poll(0);
        while (!ended_.empty()) {
            OV_PROFILE_ZONE(kTickZone, "item");
            // Taken off the queue before the completion runs, which may itself change ended_, as
            // through wait_for().
            const ObjectPtr<LibCurlRequest> request = std::move(ended_.front());
            ended_.pop_front();
            complete(*request);
        }
    } while (running_count > 0 && poll_again_ && get_time_ms() - started <= net_timeout_);
    deadline_ms_ = kNoDeadline;
}

// Moves the transfers that end to `ended_`, and returns how many go on.
int LibCurlService::poll(int wait_milliseconds) {
    int running_count = 0;
    {
        OV_PROFILE_ZONE(kTickZone, "wait");
        orvane_curl_multi_wait(multi_, wait_milliseconds);
    }
    {
        OV_PROFILE_ZONE(kTickZone, "perform");
        orvane_curl_multi_perform(multi_, &running_count);
    }
    while (const CurlMessage* message = orvane_curl_multi_info_read(multi_)) {
        void* record = nullptr;
        orvane_curl_easy_getinfo(message->easy, CurlInfo::Private, &record);
        LibCurlRequest& request = *ended_.emplace_back(static_cast<LibCurlRequest*>(record));
        // The outcome is read before detach(), which frees the handle that holds the status and
        // address; curl's message is not valid after that either.
        request.record_outcome(message->result);
        detach(request);
    }
    return running_count;
}

void LibCurlService::complete(LibCurlRequest& request) {
    // A transfer that curl has finished may still hold a part of its answer to unpack.
    const bool is_unpacking = std::ranges::find(unpacking_, &request) != unpacking_.end();
    // go_on_unpacking() puts the request into ended_ again when the rest is done. A failed one is
    // completed now.
    if (is_unpacking && request.result == kCurlOk) return;
    stop_unpacking(request);
    activity::note();
    const LoadCompletion completion = std::exchange(request.on_complete, nullptr);
    const bool has_answer = request.result == kCurlOk && request.has_usable_status();
    if (completion) completion(has_answer ? request.stream : nullptr, request.uri, request.result);
}

}  // namespace orvane::net
