/*
 * Gives out 64-bit handles that tell whether an object still lives, without pointing at it. A
 * handle joins a slot index to the id of the slot's owner, and freed slots form a chain that
 * acquire uses before it grows the table. The main table is used without a lock, while the
 * *_locked functions guard the shared one.
 */
#include "common/public/WeakHandle.h"

#include <atomic>
#include <cstdlib>

#include "common/public/NeverDestroyed.h"
#include "common/public/km_alloc.h"

namespace orvane {

uint32_t next_object_id() {
    static std::atomic<uint32_t> last_id{0};
    const uint32_t id = ++last_id;
    // Release marks a free slot with owner 0, so 0 is skipped when the counter wraps.
    return id != 0 ? id : ++last_id;
}

constinit WeakHandle::Table WeakHandle::main_table_{};
constinit WeakHandle::Table WeakHandle::shared_table_{};

uint64_t WeakHandle::Table::acquire() {
    uint32_t index;
    if (free_count > 0) {
        index = last_freed;
        last_freed = slots[index].next_free;
        --free_count;
    } else {
        if (size == capacity) {
            // Starting from nothing, the capacity goes 1, 3, 6, 10; the added 1 is what gets it
            // off zero.
            capacity = (size + 1) * 3 / 2;
            slots = static_cast<Slot*>(std::realloc(slots, capacity * sizeof(Slot)));
            if (!slots) allocation_failed("system heap", capacity * sizeof(Slot));
        }
        index = size++;
    }
    slots[index].owner = next_object_id();
    // Slot 2 with owner 7 gives 0x0000000200000007.
    return uint64_t{index} << 32 | slots[index].owner;
}

void WeakHandle::Table::release(uint64_t handle) {
    if (!holds(handle)) return;
    slots[slot(handle)] = {0, last_freed};
    last_freed = slot(handle);
    ++free_count;
}

uint64_t WeakHandle::create() {
    return main_table_.acquire();
}

void WeakHandle::release(uint64_t handle) {
    main_table_.release(handle);
}

std::recursive_mutex& WeakHandle::shared_table_lock() {
    static NeverDestroyed<std::recursive_mutex> lock;
    return *lock;
}

uint64_t WeakHandle::create_locked() {
    const std::lock_guard guard(shared_table_lock());
    return shared_table_.acquire();
}

bool WeakHandle::is_alive_locked(uint64_t handle) {
    const std::lock_guard guard(shared_table_lock());
    return shared_table_.holds(handle);
}

void WeakHandle::release_locked(uint64_t handle) {
    const std::lock_guard guard(shared_table_lock());
    shared_table_.release(handle);
}

}  // namespace orvane
