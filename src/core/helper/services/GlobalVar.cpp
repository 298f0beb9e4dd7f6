#include "core/helper/services/GlobalVar.h"

#include "common/public/Profiler.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/helper/tasks/task_state.h"

namespace orvane {
namespace {

GlobalVar* g_global_var = nullptr;

}  // namespace

GlobalVar::GlobalVar()
    : main_queue_(std::make_unique<MainQueueState>()), worker_pool_(std::make_unique<WorkerPoolState>()) {}

GlobalVar::~GlobalVar() = default;

GlobalVar& GlobalVar::instance() {
    if (!g_global_var) g_global_var = new (Site{OV_SITE}) GlobalVar;
    return *g_global_var;
}

GlobalVar* GlobalVar::get() {
    return g_global_var;
}

void GlobalVar::destroy() {
    if (!g_global_var) return;
    // Services may have queued more work while they were being released.
    AsynQueue::shutdown(false);
    MainThreadQueue::shutdown();
    delete std::exchange(g_global_var, nullptr);
    Profiler::installed_backend = nullptr;
}

void GlobalVar::setProfiler(Profiler::ExtProfiler* profiler) {
    if (getProfiler() || !profiler) return;
    // The record was allocated before there was anyone to tell.
    profiler->allocTag(this, sizeof(GlobalVar), "GlobalVar");
    Profiler::installed_backend = profiler;
}

Profiler::ExtProfiler* GlobalVar::getProfiler() const {
    return Profiler::backend();
}

}  // namespace orvane
