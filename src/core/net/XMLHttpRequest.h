// A script's HTTP request. It turns script calls into operations of its transport, and the transport's
// reports into ready states and events. Main thread only.
//
// Misuse does not throw: it fires "error", and the object has then failed for good. A request that is not
// `async` runs in the background like any other, and only fires fewer events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/public/ClassStats.h"
#include "common/public/Signal.h"
#include "core/net/IXMLHttpRequest.h"
#include "core/net/XMLHttpRequestUpload.h"

namespace orvane::script {
class CallStack;
}

namespace orvane::net {

enum class XHRPostDataType : uint8_t { Text = 0, Binary = 1 };

class XMLHttpRequest final : public EventTarget {
public:
    OV_SCRIPT_CLASS(XMLHttpRequest);

    enum class ReadyState : uint32_t { Unsent, Opened, HeadersReceived, Loading, Done };
    enum class ResponseType : uint8_t { Default, Text, Json, Blob, Document, ArrayBuffer };

    static ObjectPtr<XMLHttpRequest> create();
    ~XMLHttpRequest() override;

    // Of the last open(), made absolute.
    const std::string& url() const { return url_; }
    // As script reads them.
    uint32_t get_status() const;
    std::string_view get_response_type() const;

    void detach() override;
    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;
    bool is_in_use() const override { return keep_alive_ != nullptr; }

    // For native observers, who learn of new requests from Container::sigOnXMLHttpRequestLifeTime. The texts
    // are valid during the call.
    Signal<XMLHttpRequest*, const RequestMessage&> sigOnOpen;
    Signal<XMLHttpRequest*, std::string_view /*headers*/, std::string_view /*body*/, XHRPostDataType>
        sigOnSend;
    Signal<XMLHttpRequest*, std::string_view /*headers*/, std::string_view /*body*/> sigOnLoad;
    Signal<XMLHttpRequest*, std::string_view /*"abort", "timeout" or the error text*/> sigOnFail;

private:
    JSValue get_upload(JSContext* ctx);

    // ---- XMLHttpRequest_request.cpp ----

    int open(script::CallStack& frame);
    void set_request_header(std::string_view name, std::string_view value);
    void set_timeout(int64_t milliseconds);
    void send(JSContext* ctx, JSValueConst body);
    void start_transfer(std::string_view body, XHRPostDataType type);
    void abort();

    // ---- XMLHttpRequest_events.cpp ----

    static XHRCallbackTable transport_callbacks();
    void set_ready_state(ReadyState state);
    // Fails the object. `text` is the transport's JSON text, or a plain one that needs no escaping.
    void report_error(std::string_view text);
    void finish_transfer();
    void fire_onreadystatechange();
    void fire_onloadstart();
    void fire_onprogress(int32_t loaded, int32_t total);
    void fire_onload();
    void fire_onabort();
    void fire_ontimeout();
    void fire_onerror(std::string_view message);
    void fire_onloadend();

    // ---- XMLHttpRequest_response.cpp ----

    bool has_reached(ReadyState state) const { return !failed_ && ready_state_ >= state; }
    std::string_view get_status_text() const;
    std::string_view get_response_header(std::string_view name) const;
    std::string_view get_all_response_headers() const;
    std::string_view get_response_url() const;
    void set_response_type(std::string_view name);
    JSValue get_response(JSContext* ctx);
    JSValue get_response_text(JSContext* ctx);

    // Null only when there was no network service, and such an object has failed from the start.
    ObjectPtr<IXMLHttpRequest> transport_;
    // Null until script first reads `upload`.
    ObjectPtr<XMLHttpRequestUpload> upload_;
    // The object itself, from its creation and from each send() until "loadend": its events arrive even when
    // script has dropped it.
    ObjectPtr<XMLHttpRequest> keep_alive_;

    std::string url_;
    ReadyState ready_state_ = ReadyState::Unsent;
    ResponseType response_type_ = ResponseType::Default;
    bool async_ = true;
    bool failed_ = false;
    bool reporting_error_ = false;
    // Changes with every send() and abort(), which tells whether a handler has called either.
    uint32_t transfer_serial_ = 0;
    int64_t timeout_ = 0;              // Milliseconds.
    std::string request_header_text_;  // For sigOnSend; gathered only while that has listeners.

    [[no_unique_address]] InstanceCounter<"XMLHttpRequest"> instance_counter_;
};

}  // namespace orvane::net
