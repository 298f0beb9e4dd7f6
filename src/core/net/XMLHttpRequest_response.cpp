// The members through which script reads the response.
#include <algorithm>

#include "core/net/XMLHttpRequest.h"

namespace orvane::net {
namespace {

struct StatusText {
    uint32_t status;
    std::string_view text;
};

// The server's own reason phrase is never shown.
constexpr StatusText kStatusTexts[] = {
    {200, "OK"},
    {201, "Created"},
    {202, "Accepted"},
    {203, "Non-Authoritative Information"},
    {204, "No Content"},
    {205, "Reset Content"},
    {206, "Partial Content"},
    {300, "Multiple Choices"},
    {301, "Moved Permanently"},
    {302, "Found"},
    {303, "See Other"},
    {304, "Not Modified"},
    {305, "Use Proxy"},
    {307, "Temporary Redirect"},
    {308, "Permanent Redirect"},
    {400, "Bad Request"},
    {401, "Unauthorized"},
    {402, "Payment Required"},
    {403, "Forbidden"},
    {404, "Not Found"},
    {405, "Method Not Allowed"},
    {406, "Not Acceptable"},
    {407, "Proxy Authentication Required"},
    {408, "Request Timeout"},
    {409, "Conflict"},
    {410, "Gone"},
    {411, "Length Required"},
    {412, "Precondition Failed"},
    {413, "Request Entity Too Large"},
    {414, "Request-URI Too Long"},
    {415, "Unsupported Media Type"},
    {416, "Requested Range Not Satisfiable"},
    {417, "Expectation Failed"},
    {418, "Invalid XPrivet Token"},
    {425, "Too Early"},
    {429, "Too Many Requests"},
    {500, "Internal Server Error"},
    {501, "Not Implemented"},
    {502, "Bad Gateway"},
    {503, "Service Unavailable"},
    {504, "Gateway Timeout"},
    {505, "HTTP Version Not Supported"},
};

// By XMLHttpRequest::ResponseType. The first is set as the empty text, but reads "default".
constexpr std::string_view kResponseTypeNames[] = {"", "text", "json", "blob", "document", "arraybuffer"};

}  // namespace

// The transport knows the status only once the transfer has ended.
uint32_t XMLHttpRequest::get_status() const {
    return has_reached(ReadyState::HeadersReceived) ? transport_->get_status_code() : 0;
}

std::string_view XMLHttpRequest::get_status_text() const {
    const auto row = std::ranges::find(kStatusTexts, get_status(), &StatusText::status);
    return row == std::end(kStatusTexts) ? "" : row->text;
}

std::string_view XMLHttpRequest::get_response_header(std::string_view name) const {
    return has_reached(ReadyState::HeadersReceived) ? transport_->get_response_header(name) : "";
}

std::string_view XMLHttpRequest::get_all_response_headers() const {
    return has_reached(ReadyState::HeadersReceived) ? transport_->get_all_response_headers() : "";
}

std::string_view XMLHttpRequest::get_response_url() const {
    return transport_ ? transport_->get_effective_url() : url_;
}

std::string_view XMLHttpRequest::get_response_type() const {
    if (failed_) return "";
    if (response_type_ == ResponseType::Default) return "default";
    return kResponseTypeNames[static_cast<size_t>(response_type_)];
}

void XMLHttpRequest::set_response_type(std::string_view name) {
    if (failed_) return;
    if (ready_state_ >= ReadyState::Loading) {
        transport_->abort();
        report_error("The response type can not be set if the state of request is LOADING or DONE.");
        keep_alive_.reset();
    } else if (const auto row = std::ranges::find(kResponseTypeNames, name);
               row != std::end(kResponseTypeNames)) {
        response_type_ = static_cast<ResponseType>(row - kResponseTypeNames);
    }
}

JSValue XMLHttpRequest::get_response(JSContext* ctx) {
    if (!has_reached(ReadyState::Loading)) return JS_NULL;
    const std::string_view body = transport_->get_response_data();
    switch (response_type_) {
        case ResponseType::Default:
        case ResponseType::Text: return get_response_text(ctx);
        case ResponseType::Json: return body.empty() ? JS_NULL : script::parse_json(ctx, body);
        case ResponseType::ArrayBuffer: return script::new_array_buffer_copy(ctx, body.data(), body.size());
        case ResponseType::Blob:
        case ResponseType::Document: break;
    }
    return JS_NULL;
}

// Unlike `response`, this still shows what a failed request has received.
JSValue XMLHttpRequest::get_response_text(JSContext* ctx) {
    if (response_type_ != ResponseType::Default && response_type_ != ResponseType::Text) {
        report_error("The value is only accessible if the object's 'responseType' is '' or 'text'");
        return JS_NULL;
    }
    if (ready_state_ < ReadyState::Loading) return JS_NULL;
    const std::string_view body = transport_->get_response_data();
    return body.empty() ? JS_NULL : script::new_string(ctx, body);
}

}  // namespace orvane::net
