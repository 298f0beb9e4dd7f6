// The engine-wide state that has to exist before any service does. Made first at start-up, destroyed last.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "common/public/km_alloc.h"

struct JSContext;

namespace orvane {

class IInputDelegate;
struct MainQueueState;
struct WorkerPoolState;

namespace Profiler {
class ExtProfiler;
}
namespace script {
class ScriptBinding;
}

// Main thread only, except for the two task states, which have locks of their own.
class GlobalVar : public TrackedAllocation {
public:
    // For each context, its attached bindings by object id.
    using LiveBindings = std::unordered_map<JSContext*, std::unordered_map<uint32_t, script::ScriptBinding*>>;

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

    LiveBindings& getLiveBindings() { return live_bindings_; }

    // Gives the context the next state number, unless it has one.
    void addScriptState(JSContext* context);
    void removeScriptState(JSContext* context) { script_states_.erase(context); }
    // The context's state number; 0 for a context that is gone.
    uint32_t hasScriptState(JSContext* context) const;

private:
    GlobalVar();
    ~GlobalVar();

    std::unique_ptr<MainQueueState> main_queue_;
    std::unique_ptr<WorkerPoolState> worker_pool_;
    IInputDelegate* input_delegate_ = nullptr;
    LiveBindings live_bindings_;
    std::unordered_map<JSContext*, uint32_t> script_states_;
    uint32_t last_state_number_ = 0;
};

}  // namespace orvane
