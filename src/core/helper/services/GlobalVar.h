// The engine-wide state that has to exist before any service does. Made first at start-up, destroyed last.
#pragma once

#include <memory>

#include "common/public/km_alloc.h"

namespace orvane {

class IInputDelegate;
struct MainQueueState;
struct WorkerPoolState;

namespace Profiler {
class ExtProfiler;
}

// Main thread only, except for the two task states, which have locks of their own.
class GlobalVar : public TrackedAllocation {
public:
    // Creates the record on first use.
    static GlobalVar& instance();
    // Null before start-up and after shutdown.
    static GlobalVar* get();
    static void destroy();

    MainQueueState& main_queue() { return *main_queue_; }
    WorkerPoolState& worker_pool() { return *worker_pool_; }

    // The first back end stays until the record is destroyed. It is not owned.
    void setProfiler(Profiler::ExtProfiler* profiler);
    Profiler::ExtProfiler* getProfiler() const;

    // The file dialog behind file inputs; not owned, and null by default.
    IInputDelegate* getInputDelegate() const { return input_delegate_; }
    void setInputDelegate(IInputDelegate* delegate) { input_delegate_ = delegate; }

private:
    GlobalVar();
    ~GlobalVar();

    std::unique_ptr<MainQueueState> main_queue_;
    std::unique_ptr<WorkerPoolState> worker_pool_;
    IInputDelegate* input_delegate_ = nullptr;
};

}  // namespace orvane
