// Records in host memory that are used for one frame and then used again.
#pragma once

#include <new>
#include <span>
#include <vector>

#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

// A frame's records are all released together, so the pool is a list with a cursor, and a frame like the
// last one gets the same records in the same order.
template <class Record>
class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ~ObjectPool() {
        for (Record* record : records_) getHostCallbacks().host_free(record);
    }

    // A new record is zeroed; one that is used again holds what it held.
    Record& acquire() {
        if (used_ == records_.size()) [[unlikely]]
            grow();
        return *records_[used_++];
    }
    void release_all() { used_ = 0; }

    // In the order of acquisition.
    std::span<Record* const> in_use() const { return {records_.data(), used_}; }

private:
    [[gnu::noinline]] void grow() {
        records_.push_back(new (getHostCallbacks().host_alloc(sizeof(Record))) Record());
    }

    std::vector<Record*> records_;
    size_t used_ = 0;
};

}  // namespace orvane::unityPlugin
