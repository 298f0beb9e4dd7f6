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

private:
    // False while the head of the data is incomplete, or when it is damaged.
    bool start();

    const Format format_;
    std::string packed_;
    size_t used_ = 0;  // Of packed_.
    mz_stream stream_{};
    std::unique_ptr<char[]> piece_;  // Made with the stream.
    bool has_work_ = false;
    bool damaged_ = false;
    bool ended_ = false;
};

}  // namespace orvane::net
