// Blocks of one size that each start a cache line, carved out of larger blocks of the heap: for records that
// a page holds by the thousand and whose fields are laid out by line, which the heap's own blocks would start
// anywhere on a line. A slab goes back to the heap once its last block does, but for the last slab with room.
// Safe on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace orvane {

class LinePool {
public:
    // `block_size` is a multiple of the cache line; `site` names the slabs for the profiler.
    LinePool(size_t block_size, const char* site);
    LinePool(const LinePool&) = delete;
    LinePool& operator=(const LinePool&) = delete;
    // Frees every slab: each block must be back by then.
    ~LinePool();

    // A failed allocation aborts, as ovMalloc's does.
    void* allocate();
    // `block` came from this pool's allocate.
    void release(void* block);

    // For the tests.
    size_t slab_count() const;
    size_t blocks_per_slab() const { return blocks_per_slab_; }

private:
    struct Slab {
        std::byte* blocks;
        void* free = nullptr;      // the blocks given back, each holding the next
        uint32_t live = 0;         // the blocks given out and not back
        uint32_t untouched = 0;    // the first block never given out
        Slab* previous = nullptr;  // in the list of slabs with room
        Slab* next = nullptr;
    };

    Slab* new_slab();
    Slab* slab_of(const void* block) const;
    void join_room(Slab& slab);
    void leave_room(Slab& slab);
    void free_slab(Slab& slab);

    const size_t block_size_;
    const uint32_t blocks_per_slab_;
    const char* const site_;
    mutable std::mutex mutex_;
    std::vector<Slab*> slabs_;  // by address
    Slab* with_room_ = nullptr;
    size_t slabs_with_room_ = 0;
};

}  // namespace orvane
