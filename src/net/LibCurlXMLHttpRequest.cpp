/*
 * Keeps what open() was given until send() turns it into a new response record, from which the
 * getters then read. There is one record at a time: send() aborts the old one and replaces it,
 * while abort() leaves it in place, so what had arrived can still be read. The getters return
 * views into that record, which end with it.
 */
#include "net/LibCurlXMLHttpRequest.h"

#include "core/net/http_properties.h"
#include "net/LibCurlService.h"

namespace orvane::net {
namespace {

constexpr std::string_view kNoText = "";

}  // namespace

LibCurlXMLHttpRequest::LibCurlXMLHttpRequest(LibCurlService& service, const XHRCallbackTable& callbacks)
    : service_(&service), callbacks_(callbacks) {}

void LibCurlXMLHttpRequest::open(const RequestMessage& message) {
    constexpr uint32_t kOpened = 1;
    request_.method = message.method;
    request_.user = message.user;
    request_.password = message.password;
    request_.user_agent = message.user_agent;
    request_.uri = Uri(message.url);
    // The referrer travels as a property of the address, where set_http_options() looks for it.
    request_.uri.properties().set(kRefererProperty, message.referrer);

    // The callback may drop the last other reference to this object.
    const ObjectPtr<IXMLHttpRequest> self(this);
    if (callbacks_.ready_state && get_user_data()) callbacks_.ready_state(this, kOpened);
}

void LibCurlXMLHttpRequest::send(std::string_view body) {
    if (!service_) return;
    abort();
    // `body` may be a view of the last response.
    const auto last_response = std::exchange(
        response_, make_object<XHRReponsePackage>(*service_.get(), *this, callbacks_, request_));
    response_->timing_enabled = debug_mode_;
    response_->start(request_, body);
}

void LibCurlXMLHttpRequest::abort() {
    if (!response_) return;
    response_->aborted = true;
    if (service_) service_->cancel(*response_);
}

std::string_view LibCurlXMLHttpRequest::get_response_data() const {
    return response_ && response_->stream->data() ? response_->stream->view() : kNoText;
}

std::string_view LibCurlXMLHttpRequest::get_all_response_headers() const {
    return response_ ? response_->raw_headers : kNoText;
}

std::string_view LibCurlXMLHttpRequest::get_response_header(std::string_view name) const {
    if (!response_) return kNoText;
    const auto header = response_->headers.find(name);
    return header != response_->headers.end() ? header->second : kNoText;
}

std::string_view LibCurlXMLHttpRequest::get_effective_url() const {
    return response_ ? response_->effective_url : kNoText;
}

void LibCurlXMLHttpRequest::set_debug_mode(bool enable) {
    debug_mode_ = enable;
    // The timing text is made when the transfer ends, so a change during the transfer still
    // counts.
    if (response_) response_->timing_enabled = enable;
}

}  // namespace orvane::net
