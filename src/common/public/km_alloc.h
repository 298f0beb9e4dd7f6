// The tracked allocator. Every block is reported to the profiler together with the site that made it.
// Safe on any thread. A failed allocation logs its size and aborts, so no caller checks for null.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/compiler.h"

#define OV_STRINGIFY_TOKEN(token) #token
#define OV_STRINGIFY(macro) OV_STRINGIFY_TOKEN(macro)

// The allocation tag of the current line, such as "Uri.cpp:42".
#define OV_SITE __FILE_NAME__ ":" OV_STRINGIFY(__LINE__)

// Exported so that extension libraries share our heap. `site` is a constant text or null.
extern "C" {
OV_EXPORT void* ovMalloc(size_t size, const char* site);
OV_EXPORT void ovFree(void* block, const char* site);
// A size of 0 keeps a valid, empty block.
OV_EXPORT void* ovRealloc(void* block, size_t size, const char* site);
// A block that starts a cache line, released with ovFreeLineAligned alone.
OV_EXPORT void* ovMallocLineAligned(size_t size, const char* site);
OV_EXPORT void ovFreeLineAligned(void* block, const char* site);
}

namespace orvane {

// The size of a cache line, which ovMallocLineAligned's blocks start.
constexpr size_t kCacheLineSize = 64;

// As ovRealloc, for a size that outside input chose: when the system gives no such block, the result is null
// and `block`, of `old_size` bytes, stays as it was.
void* try_realloc(void* block, size_t old_size, size_t size, const char* site);

// Logs one error that names `heap` and the size that it could not give, and aborts.
[[noreturn]] void allocation_failed(const char* heap, size_t size);

// NUL-terminated copies, released with ovFree.
char* ovStrdup(const char* text);
char* ovStrndup(const char* text, size_t length);

// `count` zeroed bytes behind a 32-bit count; released with ovDeleteArray, which ignores null.
void* ovNewArray(size_t count, const char* site);
void ovDeleteArray(void* array, const char* site);

// Base of classes whose instances live on the tracked heap: `new` and `delete` go through it.
// `new (TrackedAllocation::Site{OV_SITE}) T` names the site.
class TrackedAllocation {
public:
    struct Site {
        const char* tag;
    };

    static void* operator new(size_t size) { return ovMalloc(size, OV_SITE); }
    static void* operator new(size_t size, Site site) { return ovMalloc(size, site.tag); }
    static void* operator new(size_t, void* place) { return place; }
    static void operator delete(void* block) { ovFree(block, OV_SITE); }
    static void operator delete(void* block, Site site) { ovFree(block, site.tag); }
    static void operator delete(void*, void*) {}
};

// Destroys an object that was constructed in an ovMalloc block and frees the block. Ignores null.
template <class T>
void ovDelete(T* object, const char* site) {
    if (!object) return;
    void* block = object;
    if constexpr (std::is_polymorphic_v<T>) block = dynamic_cast<void*>(object);
    std::destroy_at(object);
    ovFree(block, site);
}

}  // namespace orvane
