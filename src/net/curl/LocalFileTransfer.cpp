/*
 * Plays an open file through the caller's callbacks: progress, three header lines, then the
 * contents in pieces of at most one buffer. The first step() sends the headers, and its loop then
 * reads and delivers until the file ends, a callback refuses or the write function pauses. A
 * paused piece stays in the buffer, and step() does nothing until resume() has delivered it. The
 * first result is kept in `ended_`, and later steps return it again.
 */
#include "net/curl/LocalFileTransfer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "common/public/string_util.h"
#include "platform/files.h"

namespace orvane::net {
namespace {

// As libcurl writes it, in UTC: "Last-Modified: Wed, 30 Dec 2026 11:10:00 GMT".
std::string last_modified(int64_t seconds, bool ends_head) {
    using namespace std::chrono;
    // Sunday comes first because c_encoding() counts from Sunday as 0, while months count from 1
    // and need the - 1 below. The time 1798629000 falls on day 20817, a Wednesday, and gives the
    // line shown above.
    static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_seconds time{std::chrono::seconds(seconds)};
    // floor() rounds down before 1970 too, so the time of day is not negative: -1 becomes 23:59:59
    // of the day before.
    const sys_days day = floor<days>(time);
    const year_month_day date(day);
    const hh_mm_ss clock(time - day);
    return string_format("Last-Modified: %s, %02u %s %4d %02d:%02d:%02d GMT\r\n%s",
                         kWeekdays[weekday(day).c_encoding()], static_cast<unsigned>(date.day()),
                         kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                         static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                         static_cast<int>(clock.seconds().count()), ends_head ? "\r\n" : "");
}

}  // namespace

LocalFileTransfer::LocalFileTransfer(const ChannelOptions& options)
    : options_(options), buffer_(options.buffer_size, '\0') {}

LocalFileTransfer::Outcome LocalFileTransfer::end_with(Outcome result) {
    if (result && !ended_) {
        ended_ = result;
        if (*result != CURLE_OK && options_.error_buffer)
            std::snprintf(options_.error_buffer, CURL_ERROR_SIZE, "%s", curl_easy_strerror(*result));
    }
    return ended_;
}

bool LocalFileTransfer::tell_progress() const {
    if (!options_.progress) return true;
    // The first call comes before give_headers() has set the size, so it reports 0 of 0.
    const auto size = static_cast<curl_off_t>(size_), read = static_cast<curl_off_t>(read_);
    return options_.progress(options_.progress_data, size, read, 0, 0) == 0;
}

LocalFileTransfer::Outcome LocalFileTransfer::give_headers() {
    const std::optional<uint64_t> size = file_size(options_.local_file);
    const std::optional<int64_t> modified = file_modified_time(options_.local_file);
    if (!size || !modified) return CURLE_FILE_COULDNT_READ_FILE;
    size_ = *size;
    if (!options_.header) return std::nullopt;
    for (const std::string& line :
         {string_format("Content-Length: %llu\r\n", static_cast<unsigned long long>(size_)),
          std::string("Accept-ranges: bytes\r\n"), last_modified(*modified, !options_.no_body)}) {
        if (options_.header(const_cast<char*>(line.data()), 1, line.size(), options_.header_data) !=
            line.size())
            return CURLE_WRITE_ERROR;
    }
    return std::nullopt;
}

bool LocalFileTransfer::deliver() {
    const size_t taken =
        options_.write(const_cast<char*>(piece_.data()), 1, piece_.size(), options_.write_data);
    // The pause value is no count, so it is tested before the comparison below, which would take
    // it for a refusal. `piece_` and `read_` stay as they are, and resume() offers the same bytes
    // again.
    is_paused_ = taken == CURL_WRITEFUNC_PAUSE;
    if (is_paused_) return true;
    if (taken != piece_.size()) return false;
    read_ += piece_.size();
    piece_ = {};
    return true;
}

void LocalFileTransfer::resume() {
    if (!is_paused_ || ended_) return;
    if (!deliver()) {
        // resume() returns nothing, so the failure waits in `ended_` for the next step().
        end_with(CURLE_WRITE_ERROR);
    } else if (!is_paused_ && !tell_progress()) {
        end_with(CURLE_ABORTED_BY_CALLBACK);
    }
}

LocalFileTransfer::Outcome LocalFileTransfer::step() {
    if (ended_ || is_paused_) return ended_;
    if (!std::exchange(has_started_, true)) {
        if (!tell_progress()) return end_with(CURLE_ABORTED_BY_CALLBACK);
        if (const Outcome failure = give_headers()) return end_with(failure);
        if (options_.no_body) return end_with(tell_progress() ? CURLE_OK : CURLE_ABORTED_BY_CALLBACK);
    }
    // Up to the size that the file had when it was opened, or its end if it shrank since.
    while (!is_paused_) {
        if (piece_.empty()) {
            // With a buffer of 16384 bytes, a file of 40000 comes as 16384, 16384 and 7232. The
            // count is then 0, and the transfer ends without another read.
            const size_t count = std::min<uint64_t>(buffer_.size(), size_ - read_);
            const size_t got = count ? std::fread(buffer_.data(), 1, count, options_.local_file) : 0;
            if (got == 0) return end_with(tell_progress() ? CURLE_OK : CURLE_ABORTED_BY_CALLBACK);
            piece_ = std::string_view(buffer_.data(), got);
        }
        if (!deliver()) return end_with(CURLE_WRITE_ERROR);
        if (!is_paused_ && !tell_progress()) return end_with(CURLE_ABORTED_BY_CALLBACK);
    }
    return ended_;
}

}  // namespace orvane::net
