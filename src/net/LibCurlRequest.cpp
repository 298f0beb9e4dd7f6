#include "net/LibCurlRequest.h"

#include "common/public/string_util.h"
#include "core/net/http_properties.h"
#include "net/LibCurlService.h"

namespace orvane::net {

LibCurlRequest::LibCurlRequest(LibCurlService& service, Uri address)
    : uri(std::move(address)), service_(&service) {
    constexpr long kBufferSize = 128 * 1024;
    set(CurlOption::Private, this);
    set_text(CurlOption::Url, uri.text);
    set(CurlOption::SslVerifyPeer, true);
    set(CurlOption::SslVerifyHost, kCurlVerifyHostName);
    set(CurlOption::BufferSize, kBufferSize);
    set(CurlOption::ThreadMode, service.get_thread_mode() == 1);
}

LibCurlRequest::~LibCurlRequest() {
    release_handle();
}

void LibCurlRequest::release_handle() {
    orvane_curl_easy_cleanup(std::exchange(handle_, nullptr));
    orvane_curl_slist_free_all(std::exchange(request_headers_, nullptr));
    orvane_curl_slist_free_all(std::exchange(resolve_list_, nullptr));
}

void LibCurlRequest::set(CurlOption option, CurlValue value) {
    if (orvane_curl_easy_setopt(handle_, option, value) != kCurlOk) fail_set_up();
}

bool LibCurlRequest::check_text(std::string_view text) {
    if (text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos) fail_set_up();
    return is_set_up_;
}

void LibCurlRequest::set_text(CurlOption option, std::string_view text) {
    if (check_text(text)) set(option, std::string(text).c_str());
}

void LibCurlRequest::set_text_if_any(CurlOption option, std::string_view text) {
    if (!text.empty()) set_text(option, text);
}

void LibCurlRequest::append_to_list(curl_slist*& list, CurlOption option, std::string_view text) {
    if (text.empty() || !check_text(text)) return;
    list = orvane_curl_slist_append(list, std::string(text).c_str());
    set(option, list);
}

void LibCurlRequest::add_header(std::string_view line) {
    append_to_list(request_headers_, CurlOption::HttpHeader, line);
}

void LibCurlRequest::add_resolve_entry(std::string_view entry) {
    append_to_list(resolve_list_, CurlOption::Resolve, entry);
}

void LibCurlRequest::set_http_options() {
    set(CurlOption::FollowLocation, true);
    set(CurlOption::PipeWait, true);
    set_text_if_any(CurlOption::Referer, uri.properties().get(kRefererProperty));
    set_text_if_any(CurlOption::AcceptEncoding, service().compression());
    if (const uint32_t version = service().get_http_version())
        set_if_accepted(CurlOption::HttpVersion, version);
}

size_t LibCurlRequest::append_body(std::string_view bytes) {
    service().poll_again();
    return stream->append(bytes.data(), static_cast<uint32_t>(bytes.size())) ? bytes.size() : 0;
}

template <class Value>
Value LibCurlRequest::info(CurlInfo which) const {
    Value value{};
    orvane_curl_easy_getinfo(handle_, which, &value);
    return value;
}

std::string LibCurlRequest::format_timing() const {
    using enum CurlInfo;
    return string_format(
        R"({"total_time":"%f", "namelookup_time":"%f","connect_time":"%f", "appconnect_time":"%f",)"
        R"("pretransfer_time":"%f", "redirect_time":"%f","start_transfer_time":"%f", "download_size":"%f",)"
        R"("upload_size":"%f", "req_size":"%f", "header_size":"%f","speed_download":"%f", "speed_upload":"%f"})",
        info<double>(TotalTime), info<double>(NameLookupTime), info<double>(ConnectTime),
        info<double>(AppConnectTime), info<double>(PreTransferTime), info<double>(RedirectTime),
        info<double>(StartTransferTime), info<double>(SizeDownload), info<double>(SizeUpload),
        static_cast<double>(info<long>(RequestSize)), static_cast<double>(info<long>(HeaderSize)),
        info<double>(SpeedDownload), info<double>(SpeedUpload));
}

void LibCurlRequest::record_outcome(int curl_result) {
    result = curl_result;
    status = static_cast<uint32_t>(info<long>(CurlInfo::ResponseCode));
    if (timing_enabled) timing_text = format_timing();
    if (result != kCurlOk || !has_usable_status()) return;
    const char* effective_url = info<const char*>(CurlInfo::EffectiveUrl);
    uri = Uri(effective_url ? effective_url : uri.text);
}

}  // namespace orvane::net
