// Asking the caches for memory ahead of its use, where a walk would otherwise wait on each line in turn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/public/km_alloc.h"

namespace orvane {

// Asks for every line that the bytes from `first` to `last` past `object` touch, which need not all be the
// object's: nothing is read. The hint is of low locality, which keeps the lines out of the first-level cache
// where the processor allows it. Where both are constants the loop unrolls into one instruction a line. The
// empty volatile statement keeps the compiler from taking a function that only asks for one that has no
// effect, whose calls it could then drop.
inline void ask_caches(const void* object, size_t first, size_t last) {
    if (last <= first) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(object) + first;
    for (size_t at = 0; at < last - first; at += kCacheLineSize) {
        __builtin_prefetch(reinterpret_cast<const void*>(start + at), 0, 1);
    }
    // The last line, where the bytes do not start on a line.
    __builtin_prefetch(reinterpret_cast<const void*>(start + (last - first - 1)), 0, 1);
    asm volatile("");
}

}  // namespace orvane
