// Unpacks a response body that the server packed with gzip or deflate, one bounded piece at a time, so that
// unpacking can stop in the middle of what has arrived and go on in a later frame.
#pragma once

#include <miniz.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::net {

class ContentDecoder {
public:
    // The size of one piece of output.
    static constexpr size_t kPieceSize = 64 * 1024;
    // Of a gzip header: room for the longest extra field, and for a name and a comment of any sane length.
    static constexpr size_t kLongestGzipHeader = 128 * 1024;

    enum class Format { Gzip, Deflate };
    // For a Content-Encoding header: nothing for one that needs no unpacking, and false for one that is not
    // known.
    static std::optional<Format> format_of(std::string_view encoding, bool& is_known);

    explicit ContentDecoder(Format format) : format_(format) {}
    ~ContentDecoder();
    ContentDecoder(const ContentDecoder&) = delete;
    ContentDecoder& operator=(const ContentDecoder&) = delete;

    // What follows the end of the packed data is dropped.
    void feed(std::string_view packed);
    // Whether next() can give more without being fed.
    bool has_work() const { return has_work_; }
    // The next piece of output, which may be empty; nothing when the data is damaged. Valid until the next
    // call.
    std::optional<std::string_view> next();
    // Whether the data was refused for a gzip header longer than kLongestGzipHeader.
    bool is_header_too_long() const { return header_is_too_long_; }

private:
    // False while the head of the data is incomplete, or when it is damaged.
    bool start();
    // The length of the gzip header (RFC 1952) at the start of the data: 0 while it is incomplete, and
    // nothing when it is no such header or is too long. Each call reads on from where the last one stopped.
    std::optional<size_t> read_gzip_header();

    const Format format_;
    std::string packed_;
    size_t used_ = 0;  // Of packed_.
    mz_stream stream_{};
    std::unique_ptr<char[]> piece_;  // Made with the stream.
    bool has_work_ = false;
    bool damaged_ = false;
    bool ended_ = false;
    // Of the gzip header: how much of it is read, the flags of the fields still to read, and whether it was
    // refused for its length.
    size_t header_read_ = 0;
    uint8_t header_fields_ = 0;
    bool header_is_too_long_ = false;
};

}  // namespace orvane::net
