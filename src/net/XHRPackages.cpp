/*
 * Turns a stored request into one curl transfer and curl's callbacks into notices for the owner.
 * start() prepares body, headers, options, method and overrides in turn; a step that fails marks
 * the set-up as failed, and the transfer is then not started but reported as ended. While it runs,
 * the callbacks store headers, body and progress figures and mark what is new, and a queued
 * main-thread task tells the owner. The end is queued the same way, so it follows the notices
 * already waiting.
 */
#include "net/XHRPackages.h"

#include <miniz.h>

#include <algorithm>
#include <climits>

#include "common/public/Profiler.h"
#include "common/public/proxy.h"
#include "common/public/string_util.h"
#include "core/helper/codec/gzip.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "net/LibCurlService.h"
#include "net/header_line.h"

namespace orvane::net {
namespace {

// The readyState values of the XMLHttpRequest standard.
constexpr uint32_t kHeadersReceived = 2, kLoading = 3, kDone = 4;

// The options a script may set by number; set_overrides() refuses all others.
constexpr CurlOption kOverridableOptions[] = {
    CurlOption::Port,        CurlOption::FreshConnect,     CurlOption::ForbidReuse,
    CurlOption::HttpVersion, CurlOption::DnsCacheTimeout,  CurlOption::BufferSize,
    CurlOption::ThreadMode,  CurlOption::UploadBufferSize,
};

std::optional<std::string> gzipped(std::string_view bytes) {
    const auto size = static_cast<uint32_t>(bytes.size());
    // The buffer starts at the upper bound for this input and is cut to the length actually
    // written.
    uint32_t length = gzip_bound(size);
    std::string packed(length, '\0');
    if (gzip_compress(packed.data(), length, bytes.data(), size) != 0) return std::nullopt;
    return packed.erase(length);
}

// In the zlib format, which is what HTTP calls "deflate".
std::optional<std::string> deflated(std::string_view bytes) {
    const auto size = static_cast<mz_ulong>(bytes.size());
    mz_ulong length = mz_compressBound(size);
    std::string packed(length, '\0');
    const int status = mz_compress(reinterpret_cast<unsigned char*>(packed.data()), &length,
                                   reinterpret_cast<const unsigned char*>(bytes.data()), size);
    // An empty result makes store_body() fail the set-up.
    if (status != MZ_OK) return std::nullopt;
    return packed.erase(length);
}

std::string json_escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += static_cast<uint8_t>(c) < ' ' ? string_format("\\u%04x", c) : std::string(1, c);
    }
    return escaped;
}

}  // namespace

// ---- Notices ----

bool XHRReponsePackage::has_listener() const {
    // False once the request is aborted, the transport is gone, or it has no user data to call
    // back with.
    return !aborted && transport_ && transport_->get_user_data();
}

// Any callback may abort the request or replace it, so each one asks anew.
template <class... Parameters, class... Arguments>
void XHRReponsePackage::notify(void (*callback)(IXMLHttpRequest*, Parameters...),
                               Arguments... arguments) const {
    if (callback && has_listener()) callback(transport_.get(), arguments...);
}

template <class Task>
void XHRReponsePackage::later(Task task) {
    // The task itself captures a bare pointer; the two references beside it keep the package and
    // the transport alive until it has run.
    MainThreadQueue::addTask([self = ObjectPtr(this), transport = transport_.lock(), task] { task(); });
}

// A body in tiny pieces would otherwise cost a task a piece, and the frame that runs them all.
void XHRReponsePackage::tell_later(bool Notices::*notice) {
    pending_.*notice = true;
    // The first mark queues the task, later ones just set their flag: 50 pieces of body before it
    // runs give one kLoading notice.
    if (!std::exchange(is_telling_, true)) later([this] { tell(); });
}

void XHRReponsePackage::tell() {
    // Cleared before the callbacks, so that whatever curl reports during one of them queues a new
    // task.
    is_telling_ = false;
    const Notices notices = std::exchange(pending_, {});
    if (notices.headers) notify(callbacks_.ready_state, kHeadersReceived);
    if (notices.body) notify(callbacks_.ready_state, kLoading);
    if (!notices.progress) return;
    // A copy, so that both callbacks tell of the same moment even if the first lets the transfer
    // move on.
    const Progress figures = progress_;
    notify(callbacks_.progress, static_cast<int32_t>(figures.downloaded),
           static_cast<int32_t>(figures.download_total));
    notify(callbacks_.upload_progress, static_cast<int32_t>(figures.uploaded),
           static_cast<int32_t>(figures.upload_total));
}

void XHRReponsePackage::report_end() const {
    // The owner ended this one itself and gets no notice at all.
    if (result == kCurlAborted) return;
    if (result == kCurlOk) {
        notify(callbacks_.ready_state, kDone);
        notify(callbacks_.load);
        notify(callbacks_.upload_load);
    } else if (result == kCurlTimedOut) {
        notify(callbacks_.timeout);
        notify(callbacks_.upload_timeout);
    } else {
        // curl fills error_buffer_ only for failures of its own; for one found on our side the
        // text comes from the code.
        const char* message = failed_here() ? orvane_curl_easy_strerror(result) : error_buffer_;
        // Both values are JSON strings, as in {"curlcode":"7","message":"..."}. The message is
        // escaped, since a quote in it would break the text.
        const std::string text =
            string_format(R"({"curlcode":"%d","message":"%s"})", result, json_escaped(message).c_str());
        notify(callbacks_.error, text.c_str());
        notify(callbacks_.upload_error, text.c_str());
        // This result gets the error notices, but not the two loadend notices that close the other
        // cases.
        if (result == kUnfinished) return;
    }
    notify(callbacks_.upload_loadend);
    notify(callbacks_.loadend);
}

// ---- Setting up ----

XHRReponsePackage::XHRReponsePackage(LibCurlService& service, IXMLHttpRequest& transport,
                                     const XHRCallbackTable& callbacks, const XHRRequestPackage& request)
    : LibCurlRequest(service, request.uri),
      effective_url(uri.text),
      transport_(&transport),
      callbacks_(callbacks) {}

void XHRReponsePackage::start(const XHRRequestPackage& request, std::string_view body) {
    // Before set_method(), which gives curl the address and size of the stored body. The body must
    // not change after that.
    store_body(body);
    set_headers(request);
    set_general_options(request);
    set_method(request.method);
    // Last, so that a script's value replaces one set for the same option above.
    set_overrides(request);

    // Holds the transport, but the package only as a bare pointer: the handler is stored in the
    // package itself, which would otherwise keep itself alive.
    const auto ended = [this, transport = transport_.lock()](const auto&...) {
        effective_url = uri.text;
        later([this] { report_end(); });
    };
    // A PUT writes the file, which may be new.
    if (is_set_up() && (request.method == "PUT" ? may_write_local_file() : may_read_local_file())) {
        set(CurlOption::ErrorBuffer, error_buffer_);
        on_complete = ended;
        // On success the end is reported through on_complete; every other path falls through to
        // the direct call below.
        if (service().start(*this) == kCurlOk) return;
    }
    ended();
}

void XHRReponsePackage::store_body(std::string_view body) {
    const std::string_view compression = service().compression();
    if (compression.empty()) {
        // No compression is configured, so the body goes out as it is. Any name other than "gzip"
        // selects deflate.
        request_body_ = body;
    } else if (std::optional<std::string> packed = compression == "gzip" ? gzipped(body) : deflated(body)) {
        request_body_ = std::move(*packed);
    } else {
        // Sending the plain body instead would contradict the Content-Encoding header.
        fail_set_up();
    }
}

void XHRReponsePackage::set_headers(const XHRRequestPackage& request) {
    // A copy, so that the compression headers do not stay in the request. They replace values the
    // script gave for the same names.
    auto lines = request.headers;
    if (const std::string compression(service().compression()); !compression.empty()) {
        lines["Content-Encoding"] = compression;
        lines["Content-Type"] = "application/" + compression;
    }
    for (const auto& [name, value] : lines) add_header(HeaderLine{name, value}.text());
}

void XHRReponsePackage::set_general_options(const XHRRequestPackage& request) {
    set_http_options();
    set_text_if_any(CurlOption::Username, request.user);
    set_text_if_any(CurlOption::Password, request.password);
    set_chosen_text(CurlOption::UserAgent, "User-Agent", request.user_agent);
    // A proxy counts only with both host and port.
    if (const ProxyAddress& proxy = getHttpProxy(); !proxy.host.empty() && proxy.port != 0) {
        set(CurlOption::ProxyPort, proxy.port);
        set_text(CurlOption::Proxy, proxy.host);
    }
    // 3,000,000,000 ms becomes 2,147,483,647. To curl, zero means no limit for the transfer and
    // its default limit for connecting.
    const int64_t timeout_ms = std::clamp<int64_t>(request.timeout_ms, INT_MIN, INT_MAX);
    set(CurlOption::TimeoutMs, timeout_ms);
    set(CurlOption::ConnectTimeoutMs, timeout_ms);

    on_header<&XHRReponsePackage::take_header>(this);
    on_write<&XHRReponsePackage::take_body>(this);
    set(CurlOption::XferInfoFunction, &take_progress);
    set(CurlOption::XferInfoData, this);
    set(CurlOption::NoProgress, false);
}

// Names must match exactly, in capitals; any other fails the set-up. Only POST and PUT hand the
// stored body to curl.
void XHRReponsePackage::set_method(std::string_view method) {
    if (method == "GET") {
        set(CurlOption::HttpGet, true);
    } else if (method == "POST") {
        set(CurlOption::Post, true);
        set(CurlOption::PostFields, request_body_.data());
        set(CurlOption::PostFieldSize, request_body_.size());
    } else if (method == "PUT") {
        set(CurlOption::Upload, true);
        set(CurlOption::InFileSize, request_body_.size());
        // A PUT body is read piece by piece, so curl also needs the seek function to start over.
        on_read<&XHRReponsePackage::give_body>(this);
        set(CurlOption::SeekFunction, &seek_body);
        set(CurlOption::SeekData, this);
    } else if (method == "HEAD") {
        set(CurlOption::NoBody, true);
    } else if (method == "DELETE" || method == "OPTIONS") {
        set_text(CurlOption::CustomRequest, method);
    } else {
        fail_set_up();
    }
}

void XHRReponsePackage::set_overrides(const XHRRequestPackage& request) {
    for (const auto& [number, value] : request.option_overrides) {
        const CurlOption option{number};
        // Options before the refused one are set already, which does no harm, as the transfer will
        // not start.
        if (std::ranges::count(kOverridableOptions, option) == 0) return fail_set_up();
        set(option, value);
    }
    add_resolve_entry(request.resolve_entry);
}

// ---- curl's callbacks. Each ends a transfer that nobody listens to any longer. ----

size_t XHRReponsePackage::take_header(std::string_view line) {
    OV_PROFILE_ZONE("orvane::net::ResponseHeaderCallback");
    // Any count other than the line's length makes curl end the transfer.
    if (!has_listener()) return 0;
    // A repeated name keeps its last value here, while raw_headers keeps every line, including
    // those that do not parse as a header.
    if (const auto header = HeaderLine::parse(line)) headers[std::string(header->name)] = header->value;
    raw_headers += line;
    tell_later(&Notices::headers);
    return line.size();
}

size_t XHRReponsePackage::take_body(std::string_view bytes) {
    OV_PROFILE_ZONE("orvane::net::WriteMemoryCallback");
    if (!has_listener()) return 0;
    tell_later(&Notices::body);
    return append_body(bytes);
}

size_t XHRReponsePackage::give_body(char* buffer, size_t room) {
    // Returns zero at the end of the body, which tells curl that the upload is complete. The
    // position must not pass the end, or copy() would throw.
    const size_t count = request_body_.copy(buffer, room, upload_position_);
    upload_position_ += count;
    return count;
}

// curl goes back to the start when it has to send the body again, as after a redirect.
int XHRReponsePackage::seek_body(void* package, int64_t offset, int) {
    auto& self = *static_cast<XHRReponsePackage*>(package);
    // The limit keeps the position valid for give_body(); a negative offset turns into a huge
    // number and ends up at the end of the body.
    self.upload_position_ = std::min(static_cast<size_t>(offset), self.request_body_.size());
    return 0;
}

int XHRReponsePackage::take_progress(void* package, int64_t download_total, int64_t downloaded,
                                     int64_t upload_total, int64_t uploaded) {
    OV_PROFILE_ZONE("orvane::net::ProgressDataCallback");
    auto* self = static_cast<XHRReponsePackage*>(package);
    // Anything but zero makes curl abort.
    if (!self->has_listener()) return 1;
    const int64_t moved = downloaded + uploaded;
    // Compares the sum of both directions with the last one: 100 bytes after 100 bytes means
    // nothing moved, and no further poll is asked for.
    if (std::exchange(self->bytes_moved_, moved) != moved) self->service().poll_again();
    self->progress_ = {download_total, downloaded, upload_total, uploaded};
    self->tell_later(&Notices::progress);
    return 0;
}

}  // namespace orvane::net
