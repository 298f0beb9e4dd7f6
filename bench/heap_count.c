// Every allocation of the process, the library's included, passes through here: the executable's
// definitions take the place of the C library's, which they then call.
#include "heap_count.h"

#include <errno.h>
#include <malloc.h>
#include <stdatomic.h>
#include <stddef.h>

// Only grows, so a caller takes two readings and subtracts. Relaxed order is enough throughout, as
// no other data is published through these counters.
static atomic_uint_fast64_t allocations;
static atomic_bool stopped;

void stop_heap_counting(void) {
    atomic_store(&stopped, 1);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// From the sanitizer's allocator interface. A malloc of our own would be called, and instrumented, before
// the thread sanitizer's run-time has started.
int __sanitizer_install_malloc_and_free_hooks(void (*on_malloc)(const volatile void*, size_t),
                                              void (*on_free)(const volatile void*));
size_t __sanitizer_get_current_allocated_bytes(void);

// The sanitizer owns malloc here, and reports to hooks instead.
static void on_malloc(const volatile void* block, size_t size) {
    (void)block;
    (void)size;
    atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
}
// Frees need no count here, because the bytes in use come from the sanitizer itself.
static void on_free(const volatile void* block) {
    (void)block;
}

uint64_t heap_allocations(void) {
    static int hooked = 0;
    // Hooks go in at the first call, and counting starts there. The "|| 1" marks them as installed
    // whatever the call returns, so it is made once.
    if (!hooked) hooked = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) || 1;
    return atomic_load_explicit(&allocations, memory_order_relaxed);
}

int64_t heap_bytes_in_use(void) {
    return (int64_t)__sanitizer_get_current_allocated_bytes();
}

#else

// The C library's own entry points. Calling malloc by its plain name from here would come back to
// the definition below.
extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* block);

// Visible, so that the library's calls come here too.
#define REPLACES __attribute__((visibility("default")))

static atomic_int_fast64_t bytes_in_use;

// A failed allocation is not counted. The size is the usable one, which can exceed the request,
// and uncount() subtracts the same measure, so a block adds and removes equal amounts.
static void* counted(void* block) {
    if (block && !atomic_load_explicit(&stopped, memory_order_relaxed)) {
        atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed);
        atomic_fetch_add_explicit(&bytes_in_use, (int64_t)malloc_usable_size(block), memory_order_relaxed);
    }
    return block;
}

static void uncount(void* block) {
    if (block && !atomic_load_explicit(&stopped, memory_order_relaxed))
        atomic_fetch_sub_explicit(&bytes_in_use, (int64_t)malloc_usable_size(block), memory_order_relaxed);
}

REPLACES void* malloc(size_t size) {
    return counted(__libc_malloc(size));
}

REPLACES void* calloc(size_t count, size_t size) {
    return counted(__libc_calloc(count, size));
}

REPLACES void* realloc(void* block, size_t size) {
    // Read before the call, after which the old block may be gone.
    const size_t old_size =
        block && !atomic_load_explicit(&stopped, memory_order_relaxed) ? malloc_usable_size(block) : 0;
    void* moved = __libc_realloc(block, size);
    // When a resize fails the old block lives on and stays counted. Size 0 is different: glibc
    // frees the block and returns null, so its bytes go and nothing is added. Growing from 24
    // usable bytes to 104 subtracts 24, adds 104 and counts as one more allocation.
    if (moved || size == 0) atomic_fetch_sub_explicit(&bytes_in_use, (int64_t)old_size, memory_order_relaxed);
    return counted(moved);
}

REPLACES void* memalign(size_t alignment, size_t size) {
    return counted(__libc_memalign(alignment, size));
}

REPLACES void* aligned_alloc(size_t alignment, size_t size) {
    return counted(__libc_memalign(alignment, size));
}

REPLACES int posix_memalign(void** out, size_t alignment, size_t size) {
    // The alignment must be a power of two no smaller than a pointer: 24 & 23 is 16, so 24 is
    // refused. Errors are returned, and the caller's pointer is written only on success.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = counted(__libc_memalign(alignment, size));
    if (!block) return ENOMEM;
    *out = block;
    return 0;
}

REPLACES void free(void* block) {
    // Must precede the free, since it reads the size from the live block.
    uncount(block);
    __libc_free(block);
}

uint64_t heap_allocations(void) {
    return atomic_load_explicit(&allocations, memory_order_relaxed);
}

int64_t heap_bytes_in_use(void) {
    return atomic_load_explicit(&bytes_in_use, memory_order_relaxed);
}

#endif
