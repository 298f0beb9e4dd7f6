// Asking the caches for memory ahead of its use, where a walk would otherwise wait on each line in turn.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

inline constexpr size_t kCacheLine = 64;

// Asks the second-level cache for every line that the bytes from `first` to `last` past `object` touch,
// which need not all be the object's: nothing is read. The empty volatile statement keeps the compiler from
// finding that a function which only asks changes nothing, and dropping the call to it.
inline void ask_caches(const void* object, size_t first, size_t last) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(object) + first;
    const uintptr_t end = reinterpret_cast<uintptr_t>(object) + last;
    for (uintptr_t line = start & ~uintptr_t{kCacheLine - 1}; line < end; line += kCacheLine) {
        __builtin_prefetch(reinterpret_cast<const void*>(line), 0, 1);
    }
    asm volatile("");
}

}  // namespace orvane
