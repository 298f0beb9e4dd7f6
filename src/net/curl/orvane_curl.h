// libcurl as the network service sees it: its easy, multi and string-list interfaces, with the same numbers
// for options and results, and with two further kinds of transfer. Main thread only.
//
// A transfer that has a read function and no header function may use these schemes:
//     tcp://         The read function supplies bytes to send and the write function gets those that arrive.
//     ws://, wss://  The same, with every piece behind an envelope (frame_envelope.h).
// Their read function is first called when the connection is up, and then at every perform that has room for
// more. It returns 0 when there is nothing to send, and kCurlReadAbort to end the transfer.
//     file:          With LocalFile, what that file holds, as libcurl would read it by its name.
// Any other transfer is limited to http, https and file, and is redirected to http and https only, at most
// kCurlMostRedirects times in a row.
//
// Callbacks run inside orvane_curl_multi_perform, and must not remove their own transfer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

struct curl_slist;

namespace orvane::net {

struct CurlEasy;
struct CurlMulti;

// Results.
inline constexpr int kCurlOk = 0;
inline constexpr int kCurlWriteError = 23;
inline constexpr int kCurlOutOfMemory = 27;
inline constexpr int kCurlTimedOut = 28;
inline constexpr int kCurlCouldNotReadFile = 37;
inline constexpr int kCurlAborted = 42;
inline constexpr int kCurlBadArgument = 43;
inline constexpr int kCurlBadContentEncoding = 61;
inline constexpr int kCurlFileSizeExceeded = 63;

inline constexpr long kCurlGlobalAll = 3;
inline constexpr long kCurlHttp11 = 2;
inline constexpr long kCurlVerifyHostName = 2;
inline constexpr size_t kCurlErrorSize = 256;
inline constexpr size_t kCurlReadAbort = 0xFFFFFFFF;
// From a write function: keep the bytes, and deliver them again once the transfer is resumed.
inline constexpr size_t kCurlWritePause = 0x10000001;
inline constexpr int kCurlPauseContinue = 0;
// The same on every system, whatever the curl build would allow by itself.
inline constexpr long kCurlMostRedirects = 30;

// Below 10000 an option takes a number; from there on a pointer, and from 20000 a function.
enum class CurlOption : int {
    Port = 3,
    InFileSize = 14,
    NoProgress = 43,
    NoBody = 44,
    Upload = 46,
    Post = 47,
    FollowLocation = 52,
    ProxyPort = 59,
    PostFieldSize = 60,
    SslVerifyPeer = 64,
    FreshConnect = 74,
    ForbidReuse = 75,
    HttpGet = 80,
    SslVerifyHost = 81,
    HttpVersion = 84,
    DnsCacheTimeout = 92,
    BufferSize = 98,
    TimeoutMs = 155,
    HttpContentDecoding = 158,
    ConnectTimeoutMs = 156,  // Also bounds a WebSocket's opening and closing handshakes.
    TcpKeepAlive = 213,
    TcpKeepIdle = 214,
    TcpKeepIntvl = 215,
    SslEnableAlpn = 226,
    PipeWait = 237,
    UploadBufferSize = 280,
    WriteData = 10001,
    Url = 10002,
    Proxy = 10004,
    ReadData = 10009,
    ErrorBuffer = 10010,
    PostFields = 10015,
    Referer = 10016,
    UserAgent = 10018,
    HttpHeader = 10023,
    HeaderData = 10029,
    CustomRequest = 10036,
    XferInfoData = 10057,
    AcceptEncoding = 10102,
    Private = 10103,
    SeekData = 10168,
    Username = 10173,
    Password = 10174,
    Resolve = 10203,
    WriteFunction = 20011,
    ReadFunction = 20012,
    HeaderFunction = 20079,
    SeekFunction = 20167,
    XferInfoFunction = 20219,

    // Our own. libcurl uses these numbers for other things, so they never reach it.
    ThreadMode = 307,       // Accepted and without effect.
    WebSocketOption = 308,  // Likewise.
    WebSocketProtocols = 10305,
    // A std::FILE* opened for reading, which a "file:" transfer reads in place of the file that its address
    // names. It must stay open while the transfer runs.
    LocalFile = 10306,
};

enum class CurlMultiOption : int { MaxHostConnections = 7, MaxConcurrentStreams = 16 };

// Each is read into the type named above its group.
enum class CurlInfo : int {
    // const char* or void*
    EffectiveUrl = 0x100001,
    Private = 0x100015,
    // long
    ResponseCode = 0x200002,
    HeaderSize = 0x20000B,
    RequestSize = 0x20000C,
    // double
    TotalTime = 0x300003,
    NameLookupTime = 0x300004,
    ConnectTime = 0x300005,
    PreTransferTime = 0x300006,
    SizeUpload = 0x300007,
    SizeDownload = 0x300008,
    SpeedDownload = 0x300009,
    SpeedUpload = 0x30000A,
    StartTransferTime = 0x300011,
    RedirectTime = 0x300013,
    AppConnectTime = 0x300021,
};

// The read, write and header functions.
using CurlDataFunction = size_t (*)(char* bytes, size_t size, size_t count, void* user);

struct CurlValue {
    template <class Number>
    requires std::is_integral_v<Number> CurlValue(Number value) : number(static_cast<long>(value)) {}
    CurlValue(const void* value) : pointer(const_cast<void*>(value)) {}
    template <class Result, class... Args>
    CurlValue(Result (*function)(Args...)) : pointer(reinterpret_cast<void*>(function)) {}

    long number = 0;
    void* pointer = nullptr;
};

// A transfer that has ended.
struct CurlMessage {
    CurlEasy* easy;
    int result;
};

int orvane_curl_global_init(long flags);
void orvane_curl_global_cleanup();

CurlEasy* orvane_curl_easy_init();
// The transfer must not be in a multi handle any longer.
void orvane_curl_easy_cleanup(CurlEasy* easy);
int orvane_curl_easy_setopt(CurlEasy* easy, CurlOption option, CurlValue value);
int orvane_curl_easy_getinfo(CurlEasy* easy, CurlInfo info, void* value);
const char* orvane_curl_easy_strerror(int result);
// Resuming delivers what a write function has paused on, before it returns.
int orvane_curl_easy_pause(CurlEasy* easy, int bitmask);

CurlMulti* orvane_curl_multi_init();
void orvane_curl_multi_cleanup(CurlMulti* multi);
int orvane_curl_multi_setopt(CurlMulti* multi, CurlMultiOption option, long value);
int orvane_curl_multi_add_handle(CurlMulti* multi, CurlEasy* easy);
int orvane_curl_multi_remove_handle(CurlMulti* multi, CurlEasy* easy);
// Until an HTTP transfer has something to do, or the time is up.
int orvane_curl_multi_wait(CurlMulti* multi, int milliseconds);
int orvane_curl_multi_perform(CurlMulti* multi, int* running_count);
// Null when there is none left. The message lasts until the next call.
const CurlMessage* orvane_curl_multi_info_read(CurlMulti* multi);
const char* orvane_curl_multi_strerror(int result);

// The file that curl reads for a "file:" address: the path as curl decodes it, with the host of a Windows
// share in front. Empty for such an address whose path curl would not decode, and nothing for any other.
std::optional<std::string> orvane_curl_local_file(const char* url);

curl_slist* orvane_curl_slist_append(curl_slist* list, const char* text);
void orvane_curl_slist_free_all(curl_slist* list);

}  // namespace orvane::net
