// The XMLHttpRequest transport. It keeps the request; every send() gets a transfer and a response of its own.
#pragma once

#include "core/net/IXMLHttpRequest.h"
#include "net/XHRPackages.h"

namespace orvane::net {

// The setters below write into request_, while the status and the debug text are read from
// response_. They are separate, so a later change of a setting leaves the last response as it is.
class LibCurlXMLHttpRequest final : public IXMLHttpRequest {
public:
    LibCurlXMLHttpRequest(LibCurlService& service, const XHRCallbackTable& callbacks);

    void open(const RequestMessage& message) override;
    void set_request_header(std::string_view name, std::string_view value) override {
        // A second value for the same name replaces the first; the two are not joined.
        request_.headers[name] = value;
    }
    // Bounds the connect phase as well as the whole transfer, and is cut to the int range at
    // set-up.
    void set_timeout(int64_t milliseconds) override { request_.timeout_ms = milliseconds; }
    void set_curl_easy_opt(int32_t option, int32_t value) override {
        // Any number is accepted here. One that may not be overridden fails the set-up of the
        // transfer, and the owner hears of it as an error.
        request_.option_overrides[option] = value;
    }
    void set_string_option(std::string_view resolve_entry) override {
        // One entry is kept, so a later call replaces it.
        request_.resolve_entry = resolve_entry;
    }

    void send(std::string_view body) override;
    void abort() override;

    std::string_view get_response_data() const override;
    std::string_view get_all_response_headers() const override;
    std::string_view get_response_header(std::string_view name) const override;
    std::string_view get_effective_url() const override;
    uint32_t get_status_code() const override { return response_ ? response_->status : 0; }

    void set_debug_mode(bool enable) override;
    std::string get_debug_msg() const override { return response_ ? response_->timing_text : std::string(); }

private:
    WeakPtr<LibCurlService> service_;
    const XHRCallbackTable callbacks_;
    XHRRequestPackage request_;
    ObjectPtr<XHRReponsePackage> response_;  // Null until the first send().
    bool debug_mode_ = false;
};

}  // namespace orvane::net
