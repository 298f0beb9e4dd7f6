#include "common/public/LinePool.h"

#include <algorithm>
#include <new>

#include "common/public/km_alloc.h"

namespace orvane {

namespace {

// About 32 KiB of blocks a slab: few slabs for a large page, and little left unused for a small one.
constexpr size_t kSlabBytes = 32 * 1024;

}  // namespace

LinePool::LinePool(size_t block_size, const char* site)
    : block_size_(block_size),
      blocks_per_slab_(static_cast<uint32_t>(std::max<size_t>(1, kSlabBytes / block_size))),
      site_(site) {}

LinePool::~LinePool() {
    for (Slab* slab : slabs_) ovFreeLineAligned(slab->blocks, site_);
}

void* LinePool::allocate() {
    const std::lock_guard<std::mutex> lock(mutex_);
    Slab& slab = with_room_ ? *with_room_ : *new_slab();
    void* block;
    if (slab.free) {
        block = slab.free;
        slab.free = *static_cast<void**>(block);
    } else {
        block = slab.blocks + block_size_ * slab.untouched++;
    }
    if (++slab.live == blocks_per_slab_) leave_room(slab);
    return block;
}

void LinePool::release(void* block) {
    if (!block) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    Slab& slab = *slab_of(block);
    *static_cast<void**>(block) = slab.free;
    slab.free = block;
    if (slab.live-- == blocks_per_slab_) join_room(slab);
    // An empty slab stays while it is the only one with room, so that a block that comes and goes in turn
    // does not make and free a slab each time.
    if (slab.live == 0 && slabs_with_room_ > 1) free_slab(slab);
}

size_t LinePool::slab_count() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return slabs_.size();
}

LinePool::Slab* LinePool::new_slab() {
    // The slab's record follows its blocks, in the same block of the heap.
    const size_t bytes = block_size_ * blocks_per_slab_;
    auto* blocks = static_cast<std::byte*>(ovMallocLineAligned(bytes + sizeof(Slab), site_));
    Slab* slab = ::new (blocks + bytes) Slab{.blocks = blocks};
    slabs_.insert(std::ranges::upper_bound(slabs_, slab->blocks, {}, &Slab::blocks), slab);
    join_room(*slab);
    return slab;
}

LinePool::Slab* LinePool::slab_of(const void* block) const {
    const auto* address = static_cast<const std::byte*>(block);
    const auto after = std::ranges::upper_bound(slabs_, address, {}, &Slab::blocks);
    return *(after - 1);
}

void LinePool::join_room(Slab& slab) {
    slab.previous = nullptr;
    slab.next = with_room_;
    if (with_room_) with_room_->previous = &slab;
    with_room_ = &slab;
    ++slabs_with_room_;
}

void LinePool::leave_room(Slab& slab) {
    if (slab.previous) {
        slab.previous->next = slab.next;
    } else {
        with_room_ = slab.next;
    }
    if (slab.next) slab.next->previous = slab.previous;
    slab.previous = slab.next = nullptr;
    --slabs_with_room_;
}

void LinePool::free_slab(Slab& slab) {
    leave_room(slab);
    std::byte* blocks = slab.blocks;
    slabs_.erase(std::ranges::lower_bound(slabs_, blocks, {}, &Slab::blocks));
    ovFreeLineAligned(blocks, site_);
}

}  // namespace orvane
