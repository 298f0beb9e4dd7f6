// An XMLHttpRequest as its script described it, and one transfer of it with the response.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "common/public/tinystl/unordered_map.h"
#include "core/net/IXMLHttpRequest.h"
#include "net/LibCurlRequest.h"

namespace orvane::net {

struct XHRRequestPackage {
    Uri uri;  // With the referrer among its properties.
    std::string method;
    std::string user;
    std::string password;
    std::string user_agent;
    int64_t timeout_ms = 0;
    // Servers see the order of this map.
    tinystl::unordered_map<std::string, std::string> headers;
    std::map<int32_t, int32_t> option_overrides;
    std::string resolve_entry;
};

// It reaches the owner only through main-thread tasks, and holds the transport while the transfer runs.
class XHRReponsePackage final : public LibCurlRequest {
public:
    XHRReponsePackage(LibCurlService& service, IXMLHttpRequest& transport, const XHRCallbackTable& callbacks,
                      const XHRRequestPackage& request);

    // Starts the transfer, or queues the error of one that cannot be started.
    void start(const XHRRequestPackage& request, std::string_view body);

    std::string effective_url;
    std::string raw_headers;
    std::map<std::string, std::string, std::less<>> headers;
    // Silences the notices that are queued already, too.
    bool aborted = false;

private:
    void store_body(std::string_view body);
    void set_headers(const XHRRequestPackage& request);
    void set_general_options(const XHRRequestPackage& request);
    void set_method(std::string_view method);
    void set_overrides(const XHRRequestPackage& request);

    size_t take_header(std::string_view line);
    size_t take_body(std::string_view bytes);
    size_t give_body(char* buffer, size_t room);
    static int seek_body(void* package, int64_t offset, int origin);
    static int take_progress(void* package, int64_t download_total, int64_t downloaded, int64_t upload_total,
                             int64_t uploaded);

    bool has_listener() const;
    template <class... Parameters, class... Arguments>
    void notify(void (*callback)(IXMLHttpRequest*, Parameters...), Arguments... arguments) const;
    template <class Task>
    void later(Task task);
    void report_end() const;

    // What curl has reported since the owner was last told. The owner hears of it in one task, which runs
    // before the end of the transfer is reported: once a frame, however many pieces the body came in.
    struct Notices {
        bool headers = false;
        bool body = false;
        bool progress = false;
    };
    struct Progress {
        int64_t download_total = 0, downloaded = 0, upload_total = 0, uploaded = 0;
    };
    // Marks what is new, and queues the task unless it waits already.
    void tell_later(bool Notices::*notice);
    void tell();

    WeakPtr<IXMLHttpRequest> transport_;
    const XHRCallbackTable callbacks_;
    std::string request_body_;  // curl reads it in place.
    size_t upload_position_ = 0;
    int64_t bytes_moved_ = 0;
    Progress progress_;  // The latest figures.
    Notices pending_;
    bool is_telling_ = false;  // The task is queued.
    char error_buffer_[kCurlErrorSize] = {};
};

}  // namespace orvane::net
