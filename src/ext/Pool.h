// The free lists that the renderer's short-lived objects come from, and weak pointers into them.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/public/km_alloc.h"

namespace orvane {

// The base of whatever lives in a Pool.
class Pooled : public TrackedAllocation {
public:
    // Changes each time the object is recycled.
    uint32_t generation() const { return generation_; }

private:
    template <class T>
    friend class Pool;

    uint32_t generation_ = 0;
};

// Last in, first out. No object returns to the heap before the pool ends. T has a reset(), which makes it
// as good as new but may keep its buffers.
template <class T>
class Pool {
public:
    Pool() { grow(kFirstFill); }

    T* take() {
        if (spare_.empty()) grow(kRefill);
        T* object = spare_.back().release();
        spare_.pop_back();
        return object;
    }

    void recycle(T* object) {
        ++object->generation_;
        object->reset();
        spare_.emplace_back(object);
    }

    // Frees the spare objects and tells how many they were.
    size_t release_spares() { return std::exchange(spare_, {}).size(); }

private:
    static constexpr size_t kFirstFill = 64;
    static constexpr size_t kRefill = 32;

    void grow(size_t count) {
        while (count-- > 0) spare_.emplace_back(new (TrackedAllocation::Site{OV_SITE}) T);
    }

    std::vector<std::unique_ptr<T>> spare_;
};

// Reads null once its object has been recycled. It must not outlive the pool.
template <class T>
class PoolWeakPtr {
public:
    PoolWeakPtr() = default;
    PoolWeakPtr(T* object) : object_(object), generation_(object ? object->generation() : 0) {}

    T* get() const { return object_ && object_->generation() == generation_ ? object_ : nullptr; }

private:
    T* object_ = nullptr;
    uint32_t generation_ = 0;
};

}  // namespace orvane
