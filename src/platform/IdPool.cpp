/*
 * Returned ids go out again before any fresh number, so next_fresh_ rises only when every id below
 * it is taken.
 */
#include "platform/IdPool.h"

namespace orvane {

uint16_t IdPool::acquire() {
    uint16_t id = kNoId;
    if (!returned_.empty()) {
        id = returned_.back();
        returned_.pop_back();
    } else if (next_fresh_ < kCapacity) {
        id = next_fresh_++;
    }
    if (id != kNoId) taken_[id] = true;
    return id;
}

void IdPool::release(uint16_t id) {
    if (id >= kCapacity || !taken_[id]) return;
    taken_[id] = false;
    returned_.push_back(id);
}

}  // namespace orvane
