#include "core/net/XMLHttpRequest.h"

#include "common/public/proxy.h"
#include "core/helper/services/Container.h"
#include "core/net/INetService.h"
#include "core/script/ClassBuilder.h"

namespace orvane::net {
namespace {

// By XMLHttpRequest::ReadyState.
constexpr std::string_view kRequestStateNames[] = {"UNSENT", "OPENED", "HEADERS_RECEIVED", "LOADING", "DONE"};

}  // namespace

OV_BIND_CLASS(XMLHttpRequest, EventTarget, "XMLHttpRequest") {
    using Request = XMLHttpRequest;
    for (int state = 0; const std::string_view name : kRequestStateNames) {
        members.accessor<[](Request&, script::Magic constant) { return constant.value; }>(name, state++);
    }
    members.constructor<&Request::create>()
        .accessor<&Request::get_upload>("upload")
        .accessor<&Request::ready_state_>("readyState")
        .accessor<&Request::timeout_, &Request::set_timeout>("timeout")
        .accessor<&Request::get_status>("status")
        .accessor<&Request::get_status_text>("statusText")
        .accessor<&Request::get_response>("response")
        .accessor<&Request::get_response_text>("responseText")
        .accessor<&Request::get_response_url>("responseURL")
        .accessor<&Request::get_response_type, &Request::set_response_type>("responseType")
        .event_handlers(XMLHttpRequestUpload::kHandlerNames)
        .event_handler("onreadystatechange")
        .method<&Request::open>("open", 1)
        .method<&Request::set_request_header>("setRequestHeader")
        .method<&Request::send>("send")
        .method<&Request::abort>("abort")
        .method<&Request::get_response_header>("getResponseHeader")
        .method<&Request::get_all_response_headers>("getAllResponseHeaders");

    // Tuning and timing. These work on a failed object too.
    members
        .method<[](Request& self, bool enable) {
            if (self.transport_) self.transport_->set_debug_mode(enable);
        }>("setDebugMode")
        .method<[](Request& self) {
            return self.transport_ ? self.transport_->get_debug_msg() : std::string();
        }>("getDebugMsg")
        .method<[](Request& self, int32_t option, int32_t value) {
            if (self.transport_) self.transport_->set_curl_easy_opt(option, value);
        }>("setCurlEasyOpt")
        .method<[](Request& self, std::string_view resolve_entry) {
            if (self.transport_) self.transport_->set_string_option(resolve_entry);
        }>("setCurlHostAddress")
        .static_method<&setHttpProxy>("setProxy");
}

ObjectPtr<XMLHttpRequest> XMLHttpRequest::create() {
    const auto request = make_object<XMLHttpRequest>();
    Container& container = Container::instance();
    if (auto* service = container.find_service<INetService>()) {
        request->transport_ = service->create_xml_http_request(transport_callbacks());
        request->transport_->set_user_data(request.get());
        request->keep_alive_ = request;
        container.sigOnXMLHttpRequestLifeTime.emit(request.get(), LifeTimeArg::Constructed);
    } else {
        request->report_error("netService is nullptr");
    }
    return request;
}

XMLHttpRequest::~XMLHttpRequest() {
    if (Container* container = Container::get()) {
        container->sigOnXMLHttpRequestLifeTime.emit(this, LifeTimeArg::Destroyed);
    }
    if (transport_) {
        transport_->set_user_data(nullptr);
        transport_->abort();
    }
}

void XMLHttpRequest::detach() {
    // This may be the last reference, so it goes last.
    const ObjectPtr<XMLHttpRequest> self = std::move(keep_alive_);
    EventTarget::detach();
}

void XMLHttpRequest::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    EventTarget::gc_mark(runtime, mark);
    if (upload_) upload_->mark_as_member(runtime, mark);
}

// Every read gives a new wrapper. It holds the request, and so stays usable for as long as script keeps it.
JSValue XMLHttpRequest::get_upload(JSContext* ctx) {
    if (!upload_) upload_ = make_object<XMLHttpRequestUpload>();
    const JSValue wrapper = upload_->to_js_object(ctx);
    if (script::is_object(wrapper))
        JS_DefinePropertyValueStr(ctx, wrapper, "__request", get_js_value(ctx), 0);
    return wrapper;
}

}  // namespace orvane::net
