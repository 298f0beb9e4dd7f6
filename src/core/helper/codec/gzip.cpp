/*
 * Builds a gzip file in the caller's buffer around a raw Deflate stream that miniz makes in one
 * call. The fixed header is copied first, the compressed bytes follow it directly, and the
 * checksum and length of the source close it. Room for header and trailer is set aside before
 * compression starts, so the trailer needs no check of its own.
 */
#include "core/helper/codec/gzip.h"

#include <miniz.h>

#include <algorithm>
#include <iterator>

namespace orvane {
namespace {

// Deflate; no name, time or flags; unknown system.
constexpr uint8_t kGzipHeader[] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0xFF};
constexpr uint32_t kGzipFramingBytes = sizeof(kGzipHeader) + 8;

uint8_t* put_little_endian(uint8_t* out, uint32_t value) {
    for (int i = 0; i < 4; ++i) *out++ = static_cast<uint8_t>(value >> (8 * i));
    return out;
}

}  // namespace

uint32_t gzip_bound(uint32_t source_length) {
    const uint64_t bound = uint64_t{mz_compressBound(source_length)} + kGzipFramingBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(bound, UINT32_MAX));
}

int gzip_compress2(void* destination, uint32_t& length, const void* source, uint32_t source_length,
                   int level) {
    // Negative window bits make miniz leave out its zlib header and checksum, which have no place
    // inside a gzip frame.
    constexpr int kRawDeflate = -MZ_DEFAULT_WINDOW_BITS;
    constexpr int kMemoryLevel = 9;
    if (length < kGzipFramingBytes) return MZ_BUF_ERROR;

    auto* const start = static_cast<uint8_t*>(destination);
    const auto* const bytes = static_cast<const uint8_t*>(source);
    mz_stream stream{};
    stream.next_in = bytes;
    stream.avail_in = source_length;
    stream.next_out = std::copy(std::begin(kGzipHeader), std::end(kGzipHeader), start);
    // A capacity of 100 leaves miniz 82 bytes: 10 are for the header and 8 for the trailer.
    stream.avail_out = length - kGzipFramingBytes;

    int status = mz_deflateInit2(&stream, level, MZ_DEFLATED, kRawDeflate, kMemoryLevel, MZ_DEFAULT_STRATEGY);
    if (status != MZ_OK) return status;
    status = mz_deflate(&stream, MZ_FINISH);
    mz_deflateEnd(&stream);
    // MZ_OK means that the output ran full before the stream ended; `length` stays unchanged on
    // this and every other failure.
    if (status != MZ_STREAM_END) return status == MZ_OK ? MZ_BUF_ERROR : status;

    uint8_t* end =
        put_little_endian(stream.next_out, static_cast<uint32_t>(mz_crc32(0, bytes, source_length)));
    end = put_little_endian(end, source_length);
    length = static_cast<uint32_t>(end - start);
    return MZ_OK;
}

int gzip_compress(void* destination, uint32_t& length, const void* source, uint32_t source_length) {
    return gzip_compress2(destination, length, source, source_length, 6);
}

}  // namespace orvane
