/*
 * Loads HTTP resources through the curl service, either with a completion or by waiting for the
 * result. Both ways go through start(), which makes a ResourceRequest that gathers headers and
 * body in one stream and closes its log entry at the end. On the main thread loadSync waits for
 * the request itself; a worker has the main thread start it and waits for a WorkerAnswer.
 */
#include "net/LCSLoader.h"

#include <chrono>
#include <future>

#include "common/public/string_util.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/window/H5Window.h"
#include "core/net/http_properties.h"
#include "net/LibCurlService.h"
#include "net/header_line.h"
#include "platform/clock.h"
#include "platform/thread.h"

namespace orvane::net {
namespace {

class ResourceRequest final : public LibCurlRequest {
public:
    ResourceRequest(LibCurlService& service, const Uri& address, std::string_view user_agent,
                    LoadCompletion completion)
        : LibCurlRequest(service, address), log_entry_(service.log_start(address)) {
        constexpr long kTotalMilliseconds = 30'000, kConnectMilliseconds = 10'000;
        set_http_options();
        set(CurlOption::TimeoutMs, kTotalMilliseconds);
        set(CurlOption::ConnectTimeoutMs, kConnectMilliseconds);
        add_chosen_header("User-Agent", user_agent);
        add_header(uri.properties().get(kValidatorProperty));
        on_header<&ResourceRequest::take_header>(this);
        on_write<&ResourceRequest::take_body>(this);

        on_complete = [this, completion = std::move(completion)](ObjectPtr<DataStream> body, const Uri& from,
                                                                 int code) {
            log_end();
            if (body) body->setHeader(kStatusHeader, std::to_string(status));
            // A transfer that worked but left no body reports the HTTP status in place of curl's
            // code, so 304 arrives as 304 and not as success.
            if (!body && code == kCurlOk) code = static_cast<int>(status);
            completion(std::move(body), from, code);
        };
    }

    void log_end() {
        // May be called twice, by on_complete and by a failed start; the first call counts.
        if (log_entry_.end_time != 0) return;
        log_entry_.end_time = get_time_seconds();
        if (result != kCurlOk) return;
        log_entry_.size = stream->size();
        log_entry_.status = status;
    }

private:
    size_t take_header(std::string_view line) {
        if (line.starts_with("HTTP/")) {
            // What a redirect said about caching is not true of the response that follows it.
            stream = make_object<DataStream>();
        } else if (const auto header = HeaderLine::parse(line)) {
            stream->setHeader(trimmed(header->name), trimmed(header->value));
        }
        // Curl aborts the transfer when fewer bytes are reported than it handed over, so lines
        // that do not parse count as taken too.
        return line.size();
    }

    size_t take_body(std::string_view bytes) {
        const size_t taken = append_body(bytes);
        log_entry_.received = stream->size();
        return taken;
    }

    // Refers to the entry that log_start() gave, which must stay in place for as long as the
    // request lives.
    RequestLogEntry& log_entry_;
};

// Gives a waiting worker what has been stored by the time its last holder lets go, so that a completion which
// is dropped at shutdown releases the worker too.
struct WorkerAnswer {
    // The stream is still null here if the completion never ran.
    ~WorkerAnswer() { promise.set_value(std::move(stream)); }

    std::promise<ObjectPtr<DataStream>> promise;
    ObjectPtr<DataStream> stream;
};

}  // namespace

LCSLoader::LCSLoader(LibCurlService& service) : service_(&service) {}

ObjectPtr<LibCurlRequest> LCSLoader::start(uint32_t window_id, const Uri& uri, LoadCompletion completion) {
    LibCurlService* service = service_.get();
    if (!service) return nullptr;
    const std::string user_agent = H5Window::find_requester(window_id).user_agent;
    const auto request = make_object<ResourceRequest>(*service, uri, user_agent, std::move(completion));
    if (request->is_set_up() && service->start(*request) == kCurlOk) return request;
    // Closes the log entry of a request that did not get going.
    request->log_end();
    return nullptr;
}

bool LCSLoader::loadAsync(uint32_t window_id, const Uri& uri, LoadCompletion completion) {
    // False tells the caller that the completion will not be called.
    if (!is_http(uri)) return false;
    // The completion is passed as a copy, because it is still needed here if the request does not
    // start.
    if (!start(window_id, uri, completion)) {
        // Posted and not called directly, so that the caller does not get its completion before
        // this function has returned.
        TimeMgr::post(
            [uri, completion = std::move(completion)] { completion(nullptr, uri, kCurlBadArgument); });
    }
    return true;
}

ObjectPtr<DataStream> LCSLoader::loadSync(uint32_t window_id, const Uri& uri) {
    if (!is_http(uri)) return nullptr;
    if (!is_main_thread()) return load_through_main_thread(window_id, uri);

    ObjectPtr<DataStream> result;
    // The completion writes into this stack frame, so the function must not return before the
    // request is over.
    const auto request =
        start(window_id, uri, [&](ObjectPtr<DataStream> stream, const Uri&, int) { result = stream; });
    if (request) service_->wait_for(*request);
    return result;
}

ObjectPtr<DataStream> LCSLoader::load_through_main_thread(uint32_t window_id, const Uri& uri) {
    auto answer = std::make_shared<WorkerAnswer>();
    std::future<ObjectPtr<DataStream>> result = answer->promise.get_future();
    // The answer is moved, so the waiting worker keeps no share of it. If it did, a dropped
    // completion would not destroy the answer, and the future would never become ready.
    TimeMgr::post([self = ObjectPtr(this), window_id, uri, answer = std::move(answer)] {
        self->start(window_id, uri,
                    [answer](ObjectPtr<DataStream> stream, const Uri&, int) { answer->stream = stream; });
    });
    // While the main thread is joining the workers, it runs no further tick.
    while (result.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // An answer that comes after this goes into the promise's own state, where nobody reads
        // it.
        if (AsynQueue::is_stopping()) return nullptr;
    }
    return result.get();
}

}  // namespace orvane::net
