#include "common/public/activity.h"

#include <atomic>

namespace orvane::activity {
namespace {

// A load may complete on a worker, though whatever it changes reaches a page on the host thread.
std::atomic<uint64_t> counted{0};

}  // namespace

void note() {
    counted.fetch_add(1, std::memory_order_relaxed);
}

uint64_t count() {
    return counted.load(std::memory_order_relaxed);
}

}  // namespace orvane::activity
