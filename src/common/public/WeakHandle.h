// Weak handles: 64-bit values (slot index high, object id low) that tell whether an object still exists.
// Most code uses WeakPtr from km_object.h instead.
#pragma once

#include <cstdint>
#include <mutex>

namespace orvane {

// The process-wide counter behind the ids of objects, timers and tasks. Any thread; never 0.
uint32_t next_object_id();

class WeakHandle {
public:
    // The table of main-thread objects. No lock is taken.
    static uint64_t create();
    static bool is_alive(uint64_t handle) { return main_table_.holds(handle); }
    // Releasing a handle that is already dead does nothing.
    static void release(uint64_t handle);

    // The table of objects that threads share.
    static uint64_t create_locked();
    static bool is_alive_locked(uint64_t handle);
    static void release_locked(uint64_t handle);
    // While this is held, a shared object that tested alive is not destroyed.
    static std::recursive_mutex& shared_table_lock();

    static constexpr uint32_t object_id(uint64_t handle) { return static_cast<uint32_t>(handle); }
    static constexpr uint32_t slot(uint64_t handle) { return static_cast<uint32_t>(handle >> 32); }

private:
    // Has no constructor or destructor to run, so static objects may hold handles in any order.
    struct Table {
        struct Slot {
            uint32_t owner;      // Object id; 0 while free.
            uint32_t next_free;  // The slot freed before this one.
        };

        bool holds(uint64_t handle) const {
            return object_id(handle) != 0 && slot(handle) < size &&
                   slots[slot(handle)].owner == object_id(handle);
        }
        uint64_t acquire();
        void release(uint64_t handle);

        Slot* slots;
        uint32_t size;
        uint32_t capacity;
        uint32_t free_count;
        uint32_t last_freed;
    };

    static Table main_table_;
    static Table shared_table_;
};

}  // namespace orvane
