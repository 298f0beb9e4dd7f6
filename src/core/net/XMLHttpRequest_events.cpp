// What becomes of the transport's reports: ready states, events and failure.
#include <utility>

#include "common/public/string_util.h"
#include "core/net/XMLHttpRequest.h"
#include "core/net/net_events.h"

namespace orvane::net {
namespace {

// A handler may drop every other reference to the request.
ObjectPtr<XMLHttpRequest> request_of(IXMLHttpRequest* transport) {
    return static_cast<XMLHttpRequest*>(transport->get_user_data());
}

// Gives the engine's own errors the form that those of a transfer have.
std::string as_error_json(std::string_view text) {
    if (contains(text, R"("curlcode":)") || contains(text, R"("message":)")) return std::string(text);
    return R"({"curlcode":"-1","message":")" + std::string(text) + R"("})";
}

}  // namespace

// There is no entry for an upload error: report_error() has told the upload already.
XHRCallbackTable XMLHttpRequest::transport_callbacks() {
    using Upload = XMLHttpRequestUpload;
    static constexpr auto tell_upload = [](IXMLHttpRequest* transport, auto fire, auto... arguments) {
        const ObjectPtr<XMLHttpRequest> request = request_of(transport);
        if (request->upload_) (*request->upload_.*fire)(arguments...);
    };
    return {
        .error = [](auto* from, const char* text) { request_of(from)->report_error(view_of(text)); },
        .load = [](auto* from) { request_of(from)->fire_onload(); },
        .loadend = [](auto* from) { request_of(from)->finish_transfer(); },
        .timeout = [](auto* from) { request_of(from)->fire_ontimeout(); },
        .ready_state = [](auto* from,
                          uint32_t state) { request_of(from)->set_ready_state(ReadyState{state}); },
        .progress = [](auto* from, auto... counts) { request_of(from)->fire_onprogress(counts...); },
        .upload_load = [](auto* from) { tell_upload(from, &Upload::fire_onload); },
        .upload_loadend = [](auto* from) { tell_upload(from, &Upload::fire_onloadend); },
        .upload_timeout = [](auto* from) { tell_upload(from, &Upload::fire_ontimeout); },
        .upload_progress = [](auto* from,
                              auto... counts) { tell_upload(from, &Upload::fire_onprogress, counts...); },
    };
}

void XMLHttpRequest::set_ready_state(ReadyState state) {
    if (std::exchange(ready_state_, state) != state && async_) fire_onreadystatechange();
}

void XMLHttpRequest::report_error(std::string_view text) {
    failed_ = true;
    // An error handler that reads `responseText` can cause another error, and so on without end.
    if (std::exchange(reporting_error_, true)) return;
    const std::string message = as_error_json(text);
    fire_onerror(message);
    if (upload_) upload_->fire_onerror(message);
    reporting_error_ = false;
}

void XMLHttpRequest::finish_transfer() {
    // Before the event, whose handler may send again.
    keep_alive_.reset();
    fire_onloadend();
}

void XMLHttpRequest::fire_onreadystatechange() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_onreadystatechange",
                                         "onreadystatechange");
}

void XMLHttpRequest::fire_onloadstart() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_onloadstart",
                                         "onloadstart");
}

void XMLHttpRequest::fire_onprogress(int32_t loaded, int32_t total) {
    fire_net_event<xmlhttprequest_progress_event>(*this, "orvane::net::XMLHttpRequest::fire_onprogress",
                                                  "onprogress", loaded, total);
}

void XMLHttpRequest::fire_onload() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_onload", "onload");
    sigOnLoad.emit(this, get_all_response_headers(), transport_->get_response_data());
}

void XMLHttpRequest::fire_onabort() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_onabort", "onabort");
    sigOnFail.emit(this, "abort");
}

void XMLHttpRequest::fire_ontimeout() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_ontimeout", "ontimeout");
    sigOnFail.emit(this, "timeout");
}

void XMLHttpRequest::fire_onerror(std::string_view message) {
    fire_net_event<xmlhttprequest_error_event>(*this, "orvane::net::XMLHttpRequest::fire_onerror", "onerror",
                                               message);
    sigOnFail.emit(this, message);
}

void XMLHttpRequest::fire_onloadend() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequest::fire_onloadend", "onloadend");
}

}  // namespace orvane::net
