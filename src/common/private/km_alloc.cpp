/*
 * Wraps the system heap so that each block is reported to the Profiler with its size and call
 * site. Running out of memory ends the process in allocation_failed, so callers need no null
 * check; try_realloc is the exception and returns null. Line-aligned blocks and arrays have their
 * own free functions, which must be paired with their allocators.
 */
#include "common/public/km_alloc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <malloc.h>
#endif

#include "common/public/Profiler.h"
#include "common/public/log.h"

namespace {

// The system heap may answer a size of 0 with null, which would look like a failure.
size_t at_least_one(size_t size) {
    return std::max<size_t>(size, 1);
}

void* checked(void* block, size_t size, const char* site) {
    if (!block) [[unlikely]]
        orvane::allocation_failed("system heap", size);
    // The profiler hears the size that was asked for, so a request for 0 is recorded as 0 although
    // one byte was taken.
    orvane::Profiler::allocTag(block, size, site);
    return block;
}

}  // namespace

void* ovMalloc(size_t size, const char* site) {
    return checked(std::malloc(at_least_one(size)), size, site);
}

void ovFree(void* block, const char* site) {
    // The tag goes first: once the block is freed, another thread may be given the same address
    // and tag it.
    orvane::Profiler::freeTag(block, site);
    std::free(block);
}

void* ovMallocLineAligned(size_t size, const char* site) {
#if defined(_WIN32)
    void* block = _aligned_malloc(at_least_one(size), orvane::kCacheLineSize);
#else
    void* block = nullptr;
    // posix_memalign need not leave the pointer null when it fails, and checked looks only at the
    // pointer.
    if (posix_memalign(&block, orvane::kCacheLineSize, at_least_one(size)) != 0) block = nullptr;
#endif
    return checked(block, size, site);
}

void ovFreeLineAligned(void* block, const char* site) {
    orvane::Profiler::freeTag(block, site);
#if defined(_WIN32)
    _aligned_free(block);
#else
    std::free(block);
#endif
}

void* ovRealloc(void* block, size_t size, const char* site) {
    if (block) orvane::Profiler::freeTag(block, site);
    return checked(std::realloc(block, at_least_one(size)), size, site);
}

namespace orvane {

// On null the old block is untouched and still belongs to the caller, who must pass its true
// old_size so that it can be tagged again.
void* try_realloc(void* block, size_t old_size, size_t size, const char* site) {
    if (block) Profiler::freeTag(block, site);
    void* resized = std::realloc(block, at_least_one(size));
    if (resized) {
        Profiler::allocTag(resized, size, site);
    } else if (block) {
        // The block that stays is the profiler's again.
        Profiler::allocTag(block, old_size, site);
    }
    return resized;
}

void allocation_failed(const char* heap, size_t size) {
    // The process ends here, so the line goes to the standard error when the log would drop it.
    constexpr char kLine[] = "Out of memory: the %s gave no block of %zu bytes.";
    if (log::is_heard()) {
        log::error(kLine, heap, size);
    } else {
        std::fprintf(stderr, kLine, heap, size);
        std::fputc('\n', stderr);
    }
    std::abort();
}

char* ovStrdup(const char* text) {
    return ovStrndup(text, std::strlen(text));
}

// Copies exactly length bytes without looking for a terminator, so text must have that many.
char* ovStrndup(const char* text, size_t length) {
    auto* copy = static_cast<char*>(ovMalloc(length + 1, nullptr));
    *std::copy_n(text, length, copy) = '\0';
    return copy;
}

// The length sits in 4 bytes in front of the array: a count of 10 takes 14 bytes, and the caller
// gets the address of the fifth, with the 10 bytes zeroed.
void* ovNewArray(size_t count, const char* site) {
    if (count > UINT32_MAX) std::abort();
    auto* header = static_cast<uint32_t*>(ovMalloc(sizeof(uint32_t) + count, site));
    *header = static_cast<uint32_t>(count);
    return std::memset(header + 1, 0, count);
}

void ovDeleteArray(void* array, const char* site) {
    // Steps back over the length to the address that ovMalloc returned.
    if (array) ovFree(static_cast<uint32_t*>(array) - 1, site);
}

}  // namespace orvane
