// Describing, starting and aborting a request.
#include "common/public/string_util.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5Window.h"
#include "core/net/XMLHttpRequest.h"
#include "core/script/CallStack.h"
#include "core/script/byte_buffers.h"

namespace orvane::net {
namespace {

bool is_web_scheme(UriScheme kind) {
    return kind == UriScheme::Http || kind == UriScheme::Https;
}

// Makes `url` absolute. False when that takes a page and there is none.
bool complete_url(std::string& url, const H5Window* window) {
    const Uri* page = window ? &window->get_location().url() : nullptr;
    if (url.starts_with('/') && page && is_web_scheme(page->kind)) {
        // The colon stands even before an empty port.
        url = (page->kind == UriScheme::Https ? "https://" : "http://") + page->host + ':' + page->port + url;
    }

    const UriScheme kind = Uri(url).kind;
    if (is_web_scheme(kind) || kind == UriScheme::File) return true;
    if (!page) return false;
    url = page->resolve(url);
    return true;
}

}  // namespace

// open(method, url, async, user, password). An argument of another type counts as missing.
int XMLHttpRequest::open(script::CallStack& frame) {
    if (failed_) return 0;
    const std::string method = to_upper(frame.get_arg_if_string(0));
    std::string url = frame.get_arg_if_string(1);
    if (script::is_bool(frame.arg(2))) async_ = frame.get_bool_arg(2);
    const std::string user = frame.get_arg_if_string(3);
    const std::string password = frame.get_arg_if_string(4);

    const H5Window* window = H5Window::find_by_script_state(frame.context());
    if (!complete_url(url, window)) {
        report_error("CompleteUrl failed");
        return 0;
    }

    url_ = url;
    const NetConfig config = window ? window->net_config() : NetConfig();
    const RequestMessage message{.method = method,
                                 .url = url,
                                 .user = user,
                                 .password = password,
                                 .referrer = config.referer,
                                 .user_agent = config.user_agent,
                                 .async = async_};
    sigOnOpen.emit(this, message);
    // The transport reports the state Opened once it has the new request, so that a handler can send it.
    transport_->open(message);
    return 0;
}

void XMLHttpRequest::set_request_header(std::string_view name, std::string_view value) {
    if (failed_) return;
    if (ready_state_ != ReadyState::Opened) {
        return report_error("Request header must be set after open function but before send function");
    }
    transport_->set_request_header(name, value);
    if (!sigOnSend.empty()) request_header_text_.append(name).append(": ").append(value).append("\n");
}

void XMLHttpRequest::set_timeout(int64_t milliseconds) {
    if (failed_) return;
    if (!async_ && milliseconds != 0) return report_error("Synchronous requests can not set timeout.");
    transport_->set_timeout(milliseconds);
    timeout_ = milliseconds;
}

void XMLHttpRequest::send(JSContext* ctx, JSValueConst body) {
    const bool sendable =
        script::is_null_or_undefined(body) || script::is_string(body) || script::is_object(body);
    if (!failed_ && !sendable) report_error("Send function with passing invalid arg type");
    if (failed_) return keep_alive_.reset();

    const uint32_t serial = ++transfer_serial_;
    fire_onloadstart();
    if (upload_ && serial == transfer_serial_) upload_->fire_onloadstart();
    if (serial != transfer_serial_) return;

    // The bytes are looked at only now that the handlers have run.
    if (script::is_object(body)) {
        // An object that is no buffer sends an empty body, and the caller gets its TypeError afterwards.
        start_transfer(script::get_buffer_bytes(ctx, body).value_or(""), XHRPostDataType::Binary);
    } else if (script::is_string(body)) {
        start_transfer(script::ScopedText(ctx, body), XHRPostDataType::Text);
    } else {
        start_transfer("", XHRPostDataType::Text);
    }
}

void XMLHttpRequest::start_transfer(std::string_view body, XHRPostDataType type) {
    keep_alive_ = this;
    transport_->send(body);
    sigOnSend.emit(this, request_header_text_, body, type);
}

void XMLHttpRequest::abort() {
    // The transfer ends before the events, whose handlers may start the next one.
    ++transfer_serial_;
    if (transport_) transport_->abort();

    set_ready_state(ReadyState::Unsent);
    if (!async_) return;
    fire_onabort();
    if (upload_) upload_->fire_onabort();
    fire_onloadend();
}

}  // namespace orvane::net
