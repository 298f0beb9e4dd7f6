/*
 * Unpacks gzip or deflate data that arrives in parts. feed() appends to packed_, and next()
 * inflates from used_ onwards into one fixed buffer, leaving what it could not use for the next
 * call. start() sets the stream up once enough of the head is there, and piece_ exists from then
 * on, so it also tells whether there is a stream to end. Damage and the end of the stream are
 * final.
 */
#include "net/ContentDecoder.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "common/public/string_util.h"

namespace orvane::net {
namespace {

// HTTP's "deflate" is the zlib format, which some servers send without its header.
bool has_zlib_header(std::string_view bytes) {
    const auto method = static_cast<uint8_t>(bytes[0]), flags = static_cast<uint8_t>(bytes[1]);
    // The low four bits name the method, 8 for deflate, and both bytes together are a multiple of
    // 31: 0x78 0x9C is 30876, or 31 times 996. The caller must have two bytes.
    return (method & 0x0F) == 8 && (method << 8 | flags) % 31 == 0;
}

}  // namespace

std::optional<ContentDecoder::Format> ContentDecoder::format_of(std::string_view encoding, bool& is_known) {
    const std::string name = to_lower(trimmed(encoding));
    is_known = true;
    if (name == "gzip" || name == "x-gzip") return Format::Gzip;
    if (name == "deflate") return Format::Deflate;
    // An encoding such as "br" gives nothing and is not known, while "identity" gives nothing and
    // is.
    is_known = name.empty() || name == "identity";
    return std::nullopt;
}

ContentDecoder::~ContentDecoder() {
    if (piece_) mz_inflateEnd(&stream_);
}

void ContentDecoder::feed(std::string_view packed) {
    if (ended_ || damaged_) return;
    // Until the stream starts, used_ is 0 and nothing is erased, so header_read_ stays a true
    // offset into packed_.
    packed_.erase(0, std::exchange(used_, 0));
    packed_ += packed;
    has_work_ = true;
}

std::optional<size_t> ContentDecoder::read_gzip_header() {
    constexpr uint8_t kHeaderCrc = 2, kExtra = 4, kName = 8, kComment = 16, kReserved = 0xE0;
    constexpr uint8_t kStart[] = {0x1F, 0x8B, 8};  // The last is the method, deflate.
    const std::string_view bytes = packed_;
    const auto byte = [&](size_t index) { return static_cast<uint8_t>(bytes[index]); };
    if (header_read_ == 0) {
        // Checks as many bytes as are there, so wrong data is refused without waiting for all ten.
        for (size_t index = 0; index < std::size(kStart) && index < bytes.size(); ++index) {
            if (byte(index) != kStart[index]) return std::nullopt;
        }
        constexpr size_t kFixedLength = 10;
        if (bytes.size() < kFixedLength) return 0;
        header_fields_ = byte(3);
        if (header_fields_ & kReserved) return std::nullopt;
        header_read_ = kFixedLength;
    }
    if (header_fields_ & kExtra) {
        if (bytes.size() < header_read_ + 2) return 0;
        // The length has its low byte first: 05 00 moves header_read_ from 10 to 17, which may lie
        // beyond what has arrived.
        header_read_ += 2 + (byte(header_read_) | byte(header_read_ + 1) << 8);
        // A field's flag is cleared once it is passed, so the next call does not count it twice.
        header_fields_ &= ~kExtra;
    }
    for (const uint8_t text : {kName, kComment}) {
        if (!(header_fields_ & text)) continue;
        // With header_read_ beyond the data this finds nothing either, and the max below keeps the
        // offset from falling back.
        const size_t end = bytes.find('\0', header_read_);
        if (end == bytes.npos) {
            // What has been searched is not searched again.
            header_read_ = std::max(header_read_, bytes.size());
            header_is_too_long_ = header_read_ > kLongestGzipHeader;
            return header_is_too_long_ ? std::nullopt : std::optional<size_t>(0);
        }
        header_read_ = end + 1;
        header_fields_ &= ~text;
    }
    if (header_fields_ & kHeaderCrc) {
        header_read_ += 2;
        header_fields_ &= ~kHeaderCrc;
    }
    header_is_too_long_ = header_read_ > kLongestGzipHeader;
    if (header_is_too_long_) return std::nullopt;
    return bytes.size() >= header_read_ ? header_read_ : 0;
}

bool ContentDecoder::start() {
    size_t skipped = 0;
    bool raw = true;
    if (format_ == Format::Gzip) {
        const std::optional<size_t> header = read_gzip_header();
        damaged_ = !header;
        if (!header || *header == 0) return false;
        skipped = *header;
    } else {
        if (packed_.size() < 2) return false;
        raw = !has_zlib_header(packed_);
    }
    // Negative window bits tell miniz to expect no zlib header. That holds for gzip too, whose own
    // header has been read here.
    if (mz_inflateInit2(&stream_, raw ? -MZ_DEFAULT_WINDOW_BITS : MZ_DEFAULT_WINDOW_BITS) != MZ_OK) {
        damaged_ = true;
        return false;
    }
    piece_ = std::make_unique<char[]>(kPieceSize);
    used_ = skipped;
    return true;
}

std::optional<std::string_view> ContentDecoder::next() {
    has_work_ = false;
    if (!piece_ && !start()) return damaged_ ? std::nullopt : std::optional(std::string_view());
    if (damaged_) return std::nullopt;
    if (ended_) return std::string_view();

    const std::string_view input = std::string_view(packed_).substr(used_);
    stream_.next_in = reinterpret_cast<const unsigned char*>(input.data());
    stream_.avail_in = static_cast<unsigned>(input.size());
    stream_.next_out = reinterpret_cast<unsigned char*>(piece_.get());
    stream_.avail_out = kPieceSize;
    // MZ_BUF_ERROR says that no progress was possible, as when input runs out, and so does not
    // count as damage below.
    const int status = mz_inflate(&stream_, MZ_SYNC_FLUSH);
    const size_t consumed = input.size() - stream_.avail_in;
    used_ += consumed;
    const std::string_view piece(piece_.get(), kPieceSize - stream_.avail_out);

    if (status == MZ_STREAM_END) {
        ended_ = true;
        packed_.clear();
        used_ = 0;
    } else if (status != MZ_OK && status != MZ_BUF_ERROR) {
        damaged_ = true;
        return std::nullopt;
    } else {
        // A full piece may leave more inside the stream, even when all that was fed is used.
        has_work_ =
            piece.size() == kPieceSize || (used_ < packed_.size() && (consumed > 0 || !piece.empty()));
    }
    return piece;
}

}  // namespace orvane::net
