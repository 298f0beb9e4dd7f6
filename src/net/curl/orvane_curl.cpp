/*
 * Puts one interface over two kinds of transfer: those that libcurl runs, and those that we step
 * ourselves as an OwnTransfer. Options are noted in the CurlEasy and, where libcurl knows them,
 * passed on; orvane_curl_multi_add_handle() then picks the kind. orvane_curl_multi_perform()
 * drives both, and orvane_curl_multi_info_read() reports the end of either as a CurlMessage.
 * Whether `own` is set tells them apart, until orvane_curl_multi_remove_handle() clears it.
 */
#include "net/curl/orvane_curl.h"

#include <curl/curl.h>

#include <algorithm>
#include <vector>

#include "common/public/string_util.h"
#include "net/curl/Channel.h"
#include "net/curl/LocalFileTransfer.h"

namespace orvane::net {

// Results and flags cross this interface as plain integers, so a constant that differed from
// libcurl's would be misread on the other side.
static_assert(kCurlTimedOut == CURLE_OPERATION_TIMEDOUT && kCurlAborted == CURLE_ABORTED_BY_CALLBACK &&
              kCurlBadArgument == CURLE_BAD_FUNCTION_ARGUMENT &&
              kCurlBadContentEncoding == CURLE_BAD_CONTENT_ENCODING &&
              kCurlFileSizeExceeded == CURLE_FILESIZE_EXCEEDED && kCurlWritePause == CURL_WRITEFUNC_PAUSE &&
              kCurlPauseContinue == CURLPAUSE_CONT && kCurlErrorSize == CURL_ERROR_SIZE &&
              kCurlGlobalAll == CURL_GLOBAL_ALL && kCurlHttp11 == CURL_HTTP_VERSION_1_1 &&
              kCurlOutOfMemory == CURLE_OUT_OF_MEMORY && kCurlWriteError == CURLE_WRITE_ERROR &&
              kCurlCouldNotReadFile == CURLE_FILE_COULDNT_READ_FILE);

// The own transfer keeps a reference to `options`, so the record must not move, and `own` is
// declared after `options` to be destroyed before them.
struct CurlEasy {
    CURL* handle = nullptr;  // Its private pointer is this record.
    void* user_pointer = nullptr;
    bool reads_headers = false;
    ChannelOptions options;
    std::unique_ptr<OwnTransfer> own;  // In place of libcurl's.
    OwnTransfer::Outcome own_outcome;
};

struct CurlMulti {
    CURLM* handle = nullptr;
    std::vector<CurlEasy*> own_transfers;  // Until their end has been read.
    CurlMessage message{};
};

namespace {

// Notes options whatever the transfer will be, since its kind is not chosen until it is added.
// Texts are copied, but files, callback data and the error buffer stay the caller's and must
// outlive the transfer.
void note_option(CurlEasy& easy, CurlOption option, CurlValue value) {
    ChannelOptions& options = easy.options;
    const auto text = [&] { return view_of(static_cast<const char*>(value.pointer)); };
    const auto function = reinterpret_cast<CurlDataFunction>(value.pointer);
    switch (option) {
        case CurlOption::Url: options.url = text(); break;
        case CurlOption::UserAgent: options.user_agent = text(); break;
        case CurlOption::Referer: options.referer = text(); break;
        case CurlOption::WebSocketProtocols: options.protocols = text(); break;
        case CurlOption::ReadFunction: options.read = function; break;
        case CurlOption::ReadData: options.read_data = value.pointer; break;
        case CurlOption::WriteFunction: options.write = function; break;
        case CurlOption::WriteData: options.write_data = value.pointer; break;
        // As libcurl takes it.
        case CurlOption::BufferSize:
            options.buffer_size = value.number < 1 ? CURL_MAX_WRITE_SIZE
                                                   : std::clamp<long>(value.number, 1024, CURL_MAX_READ_SIZE);
            break;
        case CurlOption::ConnectTimeoutMs:
            options.connect_timeout = std::chrono::milliseconds(value.number);
            break;
        case CurlOption::HeaderFunction:
            // Unless it has a local file, a transfer with this flag goes to libcurl without being
            // offered to Channel::open().
            easy.reads_headers = true;
            options.header = function;
            break;
        case CurlOption::HeaderData: options.header_data = value.pointer; break;
        case CurlOption::XferInfoFunction:
            options.progress = reinterpret_cast<curl_xferinfo_callback>(value.pointer);
            break;
        case CurlOption::XferInfoData: options.progress_data = value.pointer; break;
        case CurlOption::ErrorBuffer: options.error_buffer = static_cast<char*>(value.pointer); break;
        case CurlOption::NoBody: options.no_body = value.number != 0; break;
        case CurlOption::LocalFile: options.local_file = static_cast<std::FILE*>(value.pointer); break;
        case CurlOption::Private: easy.user_pointer = value.pointer; break;
        default: break;
    }
}

// Private stays here because libcurl's private pointer already holds the CurlEasy. ThreadMode and
// WebSocketOption are not noted either, so setting them succeeds without effect.
bool is_for_libcurl(CurlOption option) {
    return option != CurlOption::ThreadMode && option != CurlOption::WebSocketOption &&
           option != CurlOption::WebSocketProtocols && option != CurlOption::LocalFile &&
           option != CurlOption::Private;
}

}  // namespace

int orvane_curl_global_init(long flags) {
    return curl_global_init(flags);
}

void orvane_curl_global_cleanup() {
    curl_global_cleanup();
}

CurlEasy* orvane_curl_easy_init() {
    auto* easy = new CurlEasy{curl_easy_init()};
    curl_easy_setopt(easy->handle, CURLOPT_PRIVATE, easy);
    curl_easy_setopt(easy->handle, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A file may be asked for directly, but a redirect must not lead from the network to a local
    // file.
    curl_easy_setopt(easy->handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy->handle, CURLOPT_MAXREDIRS, kCurlMostRedirects);
    // The process's signal handlers are the host's.
    curl_easy_setopt(easy->handle, CURLOPT_NOSIGNAL, 1L);
    // Ending a transfer must not wait for a name look-up that is still under way.
    curl_easy_setopt(easy->handle, CURLOPT_QUICK_EXIT, 1L);
    return easy;
}

// Accepts null. The easy must not be in a multi's `own_transfers` any more, which would keep a
// pointer to the deleted record.
void orvane_curl_easy_cleanup(CurlEasy* easy) {
    if (easy) curl_easy_cleanup(easy->handle);
    delete easy;
}

int orvane_curl_easy_setopt(CurlEasy* easy, CurlOption option, CurlValue value) {
    note_option(*easy, option, value);
    if (!is_for_libcurl(option)) return CURLE_OK;
    const auto number = static_cast<CURLoption>(option);
    // curl_easy_setopt() is variadic, so the argument must have the type that the option expects.
    // Numbers below 10000 take a long: CURLOPT_NOBODY is 44 and gets the number, CURLOPT_URL is
    // 10002 and gets the pointer.
    if (number < CURLOPTTYPE_OBJECTPOINT) return curl_easy_setopt(easy->handle, number, value.number);
    return curl_easy_setopt(easy->handle, number, value.pointer);
}

int orvane_curl_easy_getinfo(CurlEasy* easy, CurlInfo info, void* value) {
    if (info != CurlInfo::Private) return curl_easy_getinfo(easy->handle, static_cast<CURLINFO>(info), value);
    *static_cast<void**>(value) = easy->user_pointer;
    return CURLE_OK;
}

const char* orvane_curl_easy_strerror(int result) {
    return curl_easy_strerror(static_cast<CURLcode>(result));
}

int orvane_curl_easy_pause(CurlEasy* easy, int bitmask) {
    if (!easy->own) return curl_easy_pause(easy->handle, bitmask);
    // An own transfer is paused by what its write function returns, so other bitmasks change
    // nothing here. resume() may call the write function before this returns.
    if (bitmask == CURLPAUSE_CONT) easy->own->resume();
    return CURLE_OK;
}

CurlMulti* orvane_curl_multi_init() {
    return new CurlMulti{curl_multi_init()};
}

void orvane_curl_multi_cleanup(CurlMulti* multi) {
    curl_multi_cleanup(multi->handle);
    delete multi;
}

int orvane_curl_multi_setopt(CurlMulti* multi, CurlMultiOption option, long value) {
    return curl_multi_setopt(multi->handle, static_cast<CURLMoption>(option), value);
}

int orvane_curl_multi_add_handle(CurlMulti* multi, CurlEasy* easy) {
    // A local file comes first, whatever the URL says. Where Channel::open() gives null, the
    // transfer falls through to libcurl.
    if (easy->options.local_file) {
        easy->own = std::make_unique<LocalFileTransfer>(easy->options);
    } else if (!easy->reads_headers) {
        easy->own = Channel::open(easy->handle, easy->options);
    }
    if (easy->own) {
        multi->own_transfers.push_back(easy);
        return CURLM_OK;
    }
    // Without TLS, libcurl learns only from the first response that a connection cannot be shared, so one
    // slow answer would hold up every other request to its host.
    if (!to_lower(easy->options.url).starts_with("https:"))
        curl_easy_setopt(easy->handle, CURLOPT_PIPEWAIT, 0L);
    return curl_multi_add_handle(multi->handle, easy->handle);
}

int orvane_curl_multi_remove_handle(CurlMulti* multi, CurlEasy* easy) {
    if (!easy->own) return curl_multi_remove_handle(multi->handle, easy->handle);
    // Finds nothing if orvane_curl_multi_info_read() has already reported the end. The options are
    // kept, so the easy can be added again and starts afresh.
    std::erase(multi->own_transfers, easy);
    easy->own.reset();
    easy->own_outcome.reset();
    return CURLM_OK;
}

int orvane_curl_multi_wait(CurlMulti* multi, int milliseconds) {
    // curl_multi_poll() sleeps even when libcurl has no transfers, where curl_multi_wait() would
    // return at once and leave the caller spinning. Own transfers are not passed to it, so they do
    // not cut the wait short.
    return curl_multi_poll(multi->handle, nullptr, 0, milliseconds, nullptr);
}

int orvane_curl_multi_perform(CurlMulti* multi, int* running_count) {
    const CURLMcode result = curl_multi_perform(multi->handle, running_count);
    // By index, since a callback may add and remove other transfers.
    for (size_t index = 0; index < multi->own_transfers.size(); ++index) {
        // The vector holds pointers, so this reference stays good when a callback adds a transfer
        // and the vector grows. The newcomer gets its first step in this same call.
        CurlEasy& easy = *multi->own_transfers[index];
        if (!easy.own_outcome) easy.own_outcome = easy.own->step();
        // libcurl has set the count already, so ours are added: 2 of libcurl's and 2 of our own,
        // one of which has ended, make 3. A paused transfer still counts as running.
        if (!easy.own_outcome) ++*running_count;
    }
    return result;
}

const CurlMessage* orvane_curl_multi_info_read(CurlMulti* multi) {
    int left = 0;
    // The end of a transfer is libcurl's only kind of message.
    if (const CURLMsg* done = curl_multi_info_read(multi->handle, &left)) {
        char* record = nullptr;
        curl_easy_getinfo(done->easy_handle, CURLINFO_PRIVATE, &record);
        multi->message = {reinterpret_cast<CurlEasy*>(record), done->data.result};
        return &multi->message;
    }
    const auto ended = std::ranges::find_if(multi->own_transfers,
                                            [](CurlEasy* easy) { return easy->own_outcome.has_value(); });
    if (ended == multi->own_transfers.end()) return nullptr;
    // Filled before the erase, which invalidates `ended`. Erasing lets an end be reported just
    // once, and the next message overwrites this one.
    multi->message = {*ended, *(*ended)->own_outcome};
    multi->own_transfers.erase(ended);
    return &multi->message;
}

const char* orvane_curl_multi_strerror(int result) {
    return curl_multi_strerror(static_cast<CURLMcode>(result));
}

std::optional<std::string> orvane_curl_local_file(const char* url) {
    struct Parts {
        ~Parts() {
            for (char* part : {scheme, host, path}) curl_free(part);
            curl_url_cleanup(handle);
        }
        CURLU* handle = curl_url();
        char* scheme = nullptr;
        char* host = nullptr;
        char* path = nullptr;
    } parts;
    // As curl reads the address of a transfer.
    if (!parts.handle ||
        curl_url_set(parts.handle, CURLUPART_URL, url, CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) !=
            CURLUE_OK ||
        curl_url_get(parts.handle, CURLUPART_SCHEME, &parts.scheme, 0) != CURLUE_OK ||
        !equals_ignore_case(parts.scheme, "file")) {
        return std::nullopt;
    }
    if (curl_url_get(parts.handle, CURLUPART_PATH, &parts.path, CURLU_URLDECODE) != CURLUE_OK ||
        std::string_view(parts.path).find('\0') != std::string_view::npos) {
        return "";
    }
    // A missing host is no failure and leaves the pointer null. The host "server" with the path
    // "/share/a" gives "//server/share/a".
    curl_url_get(parts.handle, CURLUPART_HOST, &parts.host, 0);
    return parts.host && *parts.host ? "//" + std::string(parts.host) + parts.path : std::string(parts.path);
}

// Returns null on failure and leaves the old list as it was, so the caller must keep its old
// pointer until it has checked the result.
curl_slist* orvane_curl_slist_append(curl_slist* list, const char* text) {
    return curl_slist_append(list, text);
}

void orvane_curl_slist_free_all(curl_slist* list) {
    curl_slist_free_all(list);
}

}  // namespace orvane::net
