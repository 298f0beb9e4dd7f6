// The hash by which a window tells that a frame repeats the last one: djb2-xor over 32-bit values, with each
// compound value first hashed on its own.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "orvane/draw_records.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
#endif

namespace orvane::unityPlugin {

inline constexpr uint32_t kHashSeed = 5381;

constexpr uint32_t fold_hash(uint32_t hash, uint32_t value) {
    return hash * 33 ^ value;
}

// Hosts receive this one, and may cache by it: its bytes count as signed.
constexpr uint32_t hash_text(std::string_view text) {
    uint32_t hash = kHashSeed;
    for (char byte : text) hash = fold_hash(hash, static_cast<uint32_t>(static_cast<signed char>(byte)));
    return hash;
}

// The part of a length before the point, toward zero. Values that no int32_t holds, and NaN, all give
// INT32_MIN.
inline uint32_t whole_part(float value) {
#if defined(__SSE2__) || defined(_M_X64)
    // The processor's truncation gives just that, without a test: most records hash a dozen lengths.
    return static_cast<uint32_t>(_mm_cvttss_si32(_mm_set_ss(value)));
#else
    return static_cast<uint32_t>(std::fabs(value) < 0x1p31f ? static_cast<int32_t>(value) : INT32_MIN);
#endif
}

// hash_of(a, b, ...) hashes a sequence of values.
class FrameHasher {
public:
    template <class... Values>
    uint32_t operator()(const Values&... values) const {
        uint32_t hash = kHashSeed;
        ((hash = fold_hash(hash, reduce(values))), ...);
        return hash;
    }

private:
    uint32_t reduce(std::integral auto value) const { return static_cast<uint32_t>(value); }
    // Fractions are dropped, so a change of less than a pixel may go unnoticed.
    uint32_t reduce(float value) const { return whole_part(value); }
    uint32_t reduce(OvColor c) const { return (*this)(c.b, c.g, c.r, c.a); }
    uint32_t reduce(OvPoint p) const { return (*this)(p.x, p.y); }
    uint32_t reduce(const OvRect& r) const { return (*this)(r.x, r.y, r.width, r.height); }
    uint32_t reduce(const OvMatrix& m) const { return (*this)(m.a, m.b, m.c, m.d, m.e, m.f); }
    uint32_t reduce(const OvInsets& i) const { return (*this)(i.left, i.top, i.right, i.bottom); }
    uint32_t reduce(const OvBorderEdge& e) const { return (*this)(e.width, e.style, e.color); }
    uint32_t reduce(const OvNineSlice& n) const { return (*this)(n.repeat, n.model, n.slices); }
    uint32_t reduce(const OvRadii& r) const {
        return (*this)(r.bottom_left.x, r.bottom_left.y, r.bottom_right.x, r.bottom_right.y, r.top_left.x,
                       r.top_left.y, r.top_right.x, r.top_right.y);
    }
};

inline constexpr FrameHasher hash_of;

}  // namespace orvane::unityPlugin
