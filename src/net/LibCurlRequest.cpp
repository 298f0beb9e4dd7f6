/*
 * Sets up one curl transfer, takes in its body and records how it ended. The set-up functions note
 * a refusal in is_set_up_ instead of returning an error. While curl delivers, note_header() picks
 * a decoder from the response's headers, and append_body() puts the bytes into the stream,
 * unpacked where there is a decoder. When the tick's time is up the body is paused, and
 * go_on_unpacking() takes it up again. A failure found here stays in failure_ and outranks curl's
 * own result in record_outcome(), which must run before release_handle().
 */
#include "net/LibCurlRequest.h"

#include <map>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/net/http_properties.h"
#include "net/ContentDecoder.h"
#include "net/LibCurlService.h"
#include "net/header_line.h"
#include "platform/files.h"

namespace orvane::net {
namespace {

// The length is given because a view made from the literal alone would stop at the NUL.
constexpr std::string_view kLineBreaks("\r\n\0", 3);

}  // namespace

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

// The handle goes before the lists and the file, to which it still points. The members are left
// null, so the destructor frees nothing twice after LibCurlService::detach() has been here.
void LibCurlRequest::release_handle() {
    orvane_curl_easy_cleanup(std::exchange(handle_, nullptr));
    orvane_curl_slist_free_all(std::exchange(request_headers_, nullptr));
    orvane_curl_slist_free_all(std::exchange(resolve_list_, nullptr));
    local_file_.reset();
}

void LibCurlRequest::set(CurlOption option, CurlValue value) {
    if (orvane_curl_easy_setopt(handle_, option, value) != kCurlOk) fail_set_up();
}

// The answer also reflects earlier refusals: once the set-up has failed, a good text gets false
// too and is not passed to curl.
bool LibCurlRequest::check_text(std::string_view text) {
    if (text.find_first_of(kLineBreaks) != text.npos) fail_set_up();
    return is_set_up_;
}

void LibCurlRequest::set_text(CurlOption option, std::string_view text) {
    if (check_text(text)) set(option, std::string(text).c_str());
}

void LibCurlRequest::set_text_if_any(CurlOption option, std::string_view text) {
    if (!text.empty()) set_text(option, text);
}

// A page that loads a lot would repeat the warning for every request; it is given again only for another
// text.
bool LibCurlRequest::can_send(std::string_view header, std::string_view text) {
    if (text.find_first_of(kLineBreaks) == text.npos) return true;
    // Holds the last refused text by header. For one header, the texts A, A, B, A give three
    // warnings, as only the second A equals the stored text.
    static std::map<std::string, std::string, std::less<>> refused;
    const auto [entry, is_new] = refused.try_emplace(std::string(header));
    if (is_new || entry->second != text) {
        entry->second = text;
        log::warning("left out the %s header, which holds a line break", entry->first.c_str());
    }
    return false;
}

void LibCurlRequest::set_chosen_text(CurlOption option, std::string_view header, std::string_view text) {
    if (!text.empty() && can_send(header, text)) set(option, std::string(text).c_str());
}

void LibCurlRequest::add_chosen_header(std::string_view header, std::string_view text) {
    if (can_send(header, text)) add_header(HeaderLine{header, text}.text());
}

void LibCurlRequest::append_to_list(curl_slist*& list, CurlOption option, std::string_view text) {
    if (text.empty() || !check_text(text)) return;
    // The list is given to curl after the append, because the first one turns null into a new
    // head. curl reads the list in place, so it must live until release_handle().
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
    set_chosen_text(CurlOption::Referer, "Referer", uri.properties().get(kRefererProperty));
    // Asking for an encoding while curl's decoding is off makes curl pass the body on packed.
    // unpacks_ then has note_header() look for the encoding that the server chose.
    if (const std::string_view packing = service().compression(); !packing.empty()) {
        set_text(CurlOption::AcceptEncoding, packing);
        set(CurlOption::HttpContentDecoding, false);
        unpacks_ = true;
    }
    if (const uint32_t version = service().get_http_version())
        set_if_accepted(CurlOption::HttpVersion, version);
}

void LibCurlRequest::note_header(std::string_view line) {
    if (!unpacks_) return;
    // Each response of a redirect has its own encoding.
    if (line.starts_with("HTTP/")) {
        decoder_.reset();
        refuses_body_ = false;
        return;
    }
    const std::optional<HeaderLine> header = HeaderLine::parse(line);
    if (!header || !equals_ignore_case(trimmed(header->name), "Content-Encoding")) return;
    bool is_known = false;
    const std::optional<ContentDecoder::Format> format = ContentDecoder::format_of(header->value, is_known);
    refuses_body_ = !is_known;
    // An encoding that is known but has no format leaves no decoder, and the body is stored as it
    // comes.
    decoder_ = format ? std::make_unique<ContentDecoder>(*format) : nullptr;
}

size_t LibCurlRequest::append_body(std::string_view bytes) {
    service().poll_again();
    // The refusal waits for the first body bytes, so a response without a body can still succeed.
    // Returning 0 makes curl end the transfer with a write error, which failure_ later replaces.
    if (refuses_body_) failure_ = kCurlBadContentEncoding;
    if (failure_ != kCurlOk) return 0;
    // However small the pieces, a tick takes in one and then only what its time allows; curl keeps the rest.
    const uint64_t tick = service().tick_count();
    // The exchange lets the first piece of a new tick through even when time is up, so the
    // transfer still advances in slow frames. With last_tick_ at 7, a piece in tick 8 passes, and
    // the next one in tick 8 is held to the clock.
    if (std::exchange(last_tick_, tick) == tick && service().is_out_of_time()) {
        is_paused_ = true;
        service().unpack_later(*this);
        return kCurlWritePause;
    }
    if (!decoder_) return store(bytes) ? bytes.size() : 0;
    // curl keeps the bytes until the tick has unpacked what came before.
    if (decoder_->has_work()) {
        // No call to unpack_later() is needed here: unpack() made it when it left this work
        // behind.
        is_paused_ = true;
        return kCurlWritePause;
    }
    decoder_->feed(bytes);
    return unpack() ? bytes.size() : 0;
}

bool LibCurlRequest::store(std::string_view bytes) {
    if (stream->size() + bytes.size() > kLongestBody) {
        failure_ = kCurlFileSizeExceeded;
    } else if (!stream->append(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
        failure_ = kCurlOutOfMemory;
    }
    return failure_ == kCurlOk;
}

bool LibCurlRequest::may_read_local_file() {
    const std::optional<std::string> name = orvane_curl_local_file(uri.text.c_str());
    if (!name) return true;
    // Opened without waiting, and tested as opened. The transfer reads this file, not whatever has its name
    // by then.
    FilePtr file = open_regular_file(*name, "rb");
    const std::optional<uint64_t> size = file ? file_size(file.get()) : std::nullopt;
    if (size && *size <= kLongestBody) {
        // curl gets a bare pointer, so the record owns the open file until release_handle().
        local_file_ = std::move(file);
        set(CurlOption::LocalFile, local_file_.get());
        return true;
    }
    // result is set directly, since record_outcome() runs for transfers that curl reports as
    // ended, and this one does not start.
    result = failure_ = size ? kCurlFileSizeExceeded : kCurlCouldNotReadFile;
    return false;
}

bool LibCurlRequest::may_write_local_file() {
    const std::optional<std::string> name = orvane_curl_local_file(uri.text.c_str());
    // The test follows a link, as curl's open does.
    if (!name || !path_exists(*name) || is_regular_file(*name)) return true;
    // What curl answers for a file that it cannot open for writing.
    result = failure_ = kCurlWriteError;
    return false;
}

bool LibCurlRequest::unpack() {
    do {
        const std::optional<std::string_view> piece = decoder_->next();
        if (!piece)
            failure_ = decoder_->is_header_too_long() ? kCurlFileSizeExceeded : kCurlBadContentEncoding;
        if (!piece || !store(*piece)) return false;
    } while (decoder_->has_work() && !service().is_out_of_time());
    if (decoder_->has_work()) service().unpack_later(*this);
    return true;
}

bool LibCurlRequest::go_on_unpacking() {
    // True also for a failed body or one without a decoder, so that the service takes the request
    // off its list and resumes or completes it.
    if (failure_ != kCurlOk || !decoder_ || !decoder_->has_work()) return true;
    // A transfer that curl has finished fails here; a running one when curl delivers again.
    if (!unpack() && result == kCurlOk) result = failure_;
    return failure_ != kCurlOk || !decoder_->has_work();
}

template <class Value>
Value LibCurlRequest::info(CurlInfo which) const {
    // Value must be the type that curl writes for this item, such as long for the response code
    // and double for a time.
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
    result = failure_ != kCurlOk ? failure_ : curl_result;
    status = static_cast<uint32_t>(info<long>(CurlInfo::ResponseCode));
    if (timing_enabled) timing_text = format_timing();
    if (result != kCurlOk || !has_usable_status()) return;
    const char* effective_url = info<const char*>(CurlInfo::EffectiveUrl);
    uri = Uri(effective_url ? effective_url : uri.text);
}

}  // namespace orvane::net
