// Counts the process's heap allocations and the bytes it holds, for the figures of the benchmark.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Calls of malloc, calloc, realloc and the aligned forms, in every thread, since the start.
uint64_t heap_allocations(void);
// The bytes in use, as the allocator counts them.
int64_t heap_bytes_in_use(void);
// Stops counting, so that the hooks cost next to nothing where only instructions are counted.
void stop_heap_counting(void);

#ifdef __cplusplus
}
#endif
