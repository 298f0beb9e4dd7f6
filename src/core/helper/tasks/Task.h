// Units of work for the main-thread queue and the worker pool.
#pragma once

#include <atomic>

#include "common/public/km_alloc.h"

namespace orvane {

class Task : public TrackedAllocation {
public:
    virtual ~Task() = default;
    virtual void run() = 0;
};

// Its run() is called on a worker, and may touch only what the task owns or what is locked. It is destroyed
// on the main thread.
class AsynTask : public Task {
public:
    // On the main thread, in a tick after run() has returned. Shutdown may prevent either call.
    virtual void complete() = 0;
    // May be called while run() is under way; what follows from it is up to the task.
    virtual void cancel() { active_ = false; }
    virtual const char* getName() const { return "unknown"; }

    bool active() const { return active_; }

private:
    std::atomic<bool> active_{true};
};

}  // namespace orvane
