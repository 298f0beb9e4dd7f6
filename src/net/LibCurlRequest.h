// The record of one transfer: its curl handle, what that points to, and the outcome. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/helper/data/DataLoader.h"
#include "net/curl/orvane_curl.h"
#include "platform/files.h"

namespace orvane::net {

class ContentDecoder;
class LibCurlService;

class LibCurlRequest : public ReferrenceObject<0> {
public:
    static constexpr int kUnfinished = 100;

    // Sets the options that every transfer has: the address, certificate checks, buffer size and thread mode.
    LibCurlRequest(LibCurlService& service, Uri address);
    LibCurlRequest(const LibCurlRequest&) = delete;
    ~LibCurlRequest() override;

    // Setting up. An option that curl refuses clears is_set_up(), and so does a text with CR, LF or NUL,
    // which could add lines to the request.
    void set(CurlOption option, CurlValue value);
    // For a value that the settings chose for every transfer: where curl refuses it, curl's default holds, so
    // that one bad setting cannot stop all loading.
    void set_if_accepted(CurlOption option, CurlValue value) {
        orvane_curl_easy_setopt(handle_, option, value);
    }
    void set_text(CurlOption option, std::string_view text);
    void set_text_if_any(CurlOption option, std::string_view text);
    void add_header(std::string_view line);
    // For a header that the page chose for all its requests, as its user agent or referrer, rather than this
    // request: one with CR, LF or NUL is left out with a warning, and the request goes without it.
    void set_chosen_text(CurlOption option, std::string_view header, std::string_view text);
    void add_chosen_header(std::string_view header, std::string_view text);
    void add_resolve_entry(std::string_view entry);
    // Redirects, the referrer among the address's properties, and the service's HTTP settings. With the
    // service's encoding mode the answer comes packed, and is unpacked here while the frame has time.
    void set_http_options();
    void fail_set_up() { is_set_up_ = false; }
    bool is_set_up() const { return is_set_up_; }

    // Each makes a member of `receiver` the callback, for as long as the transfer runs.
    template <auto Member, class Receiver>
    void on_header(Receiver* receiver) {  // size_t Member(std::string_view line)
        set(CurlOption::HeaderFunction, &pass_header<Member, Receiver>);
        set(CurlOption::HeaderData, receiver);
    }
    template <auto Member, class Receiver>
    void on_write(Receiver* receiver) {  // size_t Member(std::string_view bytes)
        set(CurlOption::WriteFunction, &pass_bytes<Member, Receiver>);
        set(CurlOption::WriteData, receiver);
    }
    template <auto Member, class Receiver>
    void on_read(Receiver* receiver) {  // size_t Member(char* buffer, size_t room)
        set(
            CurlOption::ReadFunction, +[](char* buffer, size_t size, size_t count, void* user) {
                return (static_cast<Receiver*>(user)->*Member)(buffer, size * count);
            });
        set(CurlOption::ReadData, receiver);
    }

    // Adds to `stream`, unpacked where the server packed it, and keeps the tick polling; once the tick is out
    // of time, the transfer waits for the next one. Returns what a write callback should. A body that grows
    // past kLongestBody, as it came or once unpacked, fails with kCurlFileSizeExceeded, as does one whose
    // gzip header is longer than the decoder keeps; one that the system gives no memory for fails with
    // kCurlOutOfMemory.
    size_t append_body(std::string_view bytes);
    // 200 and every 3xx: what a completion is given the stream for.
    bool has_usable_status() const { return status == 200 || (status >= 300 && status < 400); }

    // Once a transfer with a usable status has ended, the address that answered in the end.
    Uri uri;
    uint32_t status = 0;
    int result = kUnfinished;
    ObjectPtr<DataStream> stream = make_object<DataStream>();
    // Gets curl's result, which is 0 for any HTTP status. It is dropped when the transfer ends or is
    // cancelled, so it may hold the record's owner.
    LoadCompletion on_complete;
    bool timing_enabled = false;
    std::string timing_text;

protected:
    // Valid during the set-up and in curl's callbacks.
    LibCurlService& service() const { return *service_; }
    // Whether `result` is ours rather than curl's: the body could not be unpacked or kept, or the file that
    // the address names is not one to read or write.
    bool failed_here() const { return failure_ != kCurlOk; }
    // Fails a transfer that reads a local file unless the address names a regular file that fits in a body,
    // since curl would wait for good on a pipe and read a device without end. That file is what the transfer
    // reads. True when it may start.
    bool may_read_local_file();
    // Fails a transfer that writes a local file unless the address names a regular file or nothing yet, since
    // curl's open of a pipe for writing waits for a reader. True when it may start.
    bool may_write_local_file();

private:
    friend class LibCurlService;

    template <auto Member, class Receiver>
    static size_t pass_bytes(char* bytes, size_t size, size_t count, void* user) {
        return (static_cast<Receiver*>(user)->*Member)(std::string_view(bytes, size * count));
    }
    template <auto Member, class Receiver>
    static size_t pass_header(char* bytes, size_t size, size_t count, void* user) {
        static_cast<LibCurlRequest*>(static_cast<Receiver*>(user))->note_header({bytes, size * count});
        return pass_bytes<Member, Receiver>(bytes, size, count, user);
    }

    bool check_text(std::string_view text);
    static bool can_send(std::string_view header, std::string_view text);
    void append_to_list(curl_slist*& list, CurlOption option, std::string_view text);
    template <class Value>
    Value info(CurlInfo which) const;
    std::string format_timing() const;
    void record_outcome(int curl_result);
    void release_handle();

    void note_header(std::string_view line);
    bool store(std::string_view bytes);
    // Unpacks at least one piece, and more while the tick has time. False once the body has failed.
    bool unpack();
    // In a later tick. True once nothing is left to unpack.
    bool go_on_unpacking();

    LibCurlService* service_;
    CurlEasy* handle_ = orvane_curl_easy_init();  // Null once the transfer is over.
    FilePtr local_file_;                          // That a "file:" transfer reads, while it runs.
    curl_slist* request_headers_ = nullptr;
    curl_slist* resolve_list_ = nullptr;
    bool is_set_up_ = true;

    bool unpacks_ = false;                     // Asks for packed answers.
    std::unique_ptr<ContentDecoder> decoder_;  // For the body of the current response.
    bool refuses_body_ = false;                // Packed in a way that is not known.
    bool is_paused_ = false;                   // On what curl delivered while there was still work.
    uint64_t last_tick_ = 0;                   // That curl delivered in.
    int failure_ = kCurlOk;
};

}  // namespace orvane::net
