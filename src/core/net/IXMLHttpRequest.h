// The transport under a script's XMLHttpRequest. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/public/km_object.h"

namespace orvane::net {

class IXMLHttpRequest;

// What open() is told. The texts are valid during that call only.
struct RequestMessage {
    std::string_view method;
    std::string_view url;
    std::string_view user;
    std::string_view password;
    std::string_view referrer;
    std::string_view user_agent;
    bool async = true;
};

// Each is called with the transport kept alive, and only while it has user data. Apart from ready_state(1),
// which comes from inside open(), they run as main-thread tasks. A transfer ends in one of these ways:
//     any HTTP status:  ready_state(4), load, upload_load, upload_loadend, loadend
//     timed out:        timeout, upload_timeout, upload_loadend, loadend
//     failed:           error, upload_error, upload_loadend, loadend
//     never started:    error, upload_error
// Once abort() or another send() has been called, even from one of these, the earlier transfer says nothing
// more. An entry may be null.
struct XHRCallbackTable {
    void (*error)(IXMLHttpRequest*, const char* text) = nullptr;
    void (*load)(IXMLHttpRequest*) = nullptr;
    void (*loadend)(IXMLHttpRequest*) = nullptr;
    void (*timeout)(IXMLHttpRequest*) = nullptr;
    // 2 for every line of the response head, 3 for every piece of the body.
    void (*ready_state)(IXMLHttpRequest*, uint32_t state) = nullptr;
    void (*progress)(IXMLHttpRequest*, int32_t loaded, int32_t total) = nullptr;
    void (*upload_error)(IXMLHttpRequest*, const char* text) = nullptr;
    void (*upload_load)(IXMLHttpRequest*) = nullptr;
    void (*upload_loadend)(IXMLHttpRequest*) = nullptr;
    void (*upload_timeout)(IXMLHttpRequest*) = nullptr;
    void (*upload_progress)(IXMLHttpRequest*, int32_t loaded, int32_t total) = nullptr;
};

class IXMLHttpRequest : public ReferrenceObject<0> {
public:
    // Describes the request, and starts nothing.
    virtual void open(const RequestMessage& message) = 0;
    // Replaces the value stored under exactly this name.
    virtual void set_request_header(std::string_view name, std::string_view value) = 0;
    // Limits both connecting and the whole transfer; 0 for no limit.
    virtual void set_timeout(int64_t milliseconds) = 0;
    // Overrides a numeric curl option. One that is not allowed fails the next send().
    virtual void set_curl_easy_opt(int32_t option, int32_t value) = 0;
    // A fixed address for a host, as "host:port:address".
    virtual void set_string_option(std::string_view resolve_entry) = 0;

    // Starts the request with a copy of exactly these bytes, in place of any earlier one and its response.
    virtual void send(std::string_view body) = 0;
    // Ends the transfer silently: the owner reports the abort itself.
    virtual void abort() = 0;

    // These views last until the next tick or send().
    virtual std::string_view get_response_data() const = 0;
    // Every line as it was received, the status lines of a chain of redirects included.
    virtual std::string_view get_all_response_headers() const = 0;
    // Case-sensitive; empty when there is none.
    virtual std::string_view get_response_header(std::string_view name) const = 0;
    virtual std::string_view get_effective_url() const = 0;
    // 0 until the transfer has ended.
    virtual uint32_t get_status_code() const = 0;

    // In debug mode, a transfer that ends leaves its timings as a JSON text.
    virtual void set_debug_mode(bool enable) = 0;
    virtual std::string get_debug_msg() const = 0;

    // The owner stores itself here, and clears it before it lets the transport go.
    void* get_user_data() const { return user_data_; }
    void set_user_data(void* user_data) { user_data_ = user_data; }

private:
    void* user_data_ = nullptr;
};

}  // namespace orvane::net
