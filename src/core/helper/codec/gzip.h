// The gzip writer (RFC 1952), for compressed upload bodies.
#pragma once

#include <cstdint>

namespace orvane {

// Room that is enough for any source of this length.
uint32_t gzip_bound(uint32_t source_length);

// `length` is the destination's capacity on entry and the bytes written on success. Returns 0 or one of
// miniz's negative codes, -5 for a destination that is too small.
int gzip_compress2(void* destination, uint32_t& length, const void* source, uint32_t source_length,
                   int level);
// The same at level 6.
int gzip_compress(void* destination, uint32_t& length, const void* source, uint32_t source_length);

}  // namespace orvane
