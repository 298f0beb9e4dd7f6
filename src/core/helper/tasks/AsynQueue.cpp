#include "core/helper/tasks/AsynQueue.h"

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/services/GlobalVar.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/helper/tasks/task_state.h"

namespace orvane::AsynQueue {
namespace {

// Image decoders and the host's read callbacks run on these stacks.
constexpr size_t kWorkerStackBytes = 1024 * 1024;

class FunctionTask final : public AsynTask {
public:
    explicit FunctionTask(std::function<void()> work) : work_(std::move(work)) {}

    void run() override { work_(); }
    void complete() override {}

private:
    std::function<void()> work_;
};

// Carries a finished task back to the main thread.
class PostToUITask final : public Task {
public:
    explicit PostToUITask(std::unique_ptr<AsynTask> finished) : finished_(std::move(finished)) {}

    void run() override { finished_->complete(); }

private:
    std::unique_ptr<AsynTask> finished_;
};

void workerMain(WorkerPoolState& pool) {
    std::unique_lock guard(pool.lock);
    while (true) {
        pool.wake.wait(guard, [&pool] { return pool.stopping || !pool.waiting.empty(); });
        if (pool.stopping) return;
        std::unique_ptr<AsynTask> task = std::move(pool.waiting.front());
        pool.waiting.pop_front();
        pool.running.push_back(task.get());

        guard.unlock();
        task->run();
        guard.lock();

        std::erase(pool.running, task.get());
        MainThreadQueue::push(std::make_unique<PostToUITask>(std::move(task)));
    }
}

void start_workers(WorkerPoolState& pool) {
    int number = 0;
    for (Thread& thread : pool.threads) {
        const std::string name = string_format("orvane.async%d", number++);
        if (!thread.start(name, kWorkerStackBytes, [&pool] { workerMain(pool); })) {
            log::error("Could not start the thread %s", name.c_str());
        }
    }
}

WorkerPoolState& worker_pool() {
    return GlobalVar::instance().worker_pool();
}

}  // namespace

void addTask(std::unique_ptr<AsynTask> task) {
    if (!task) return;
    WorkerPoolState& pool = worker_pool();
    std::unique_lock guard(pool.lock);
    const bool first = !std::exchange(pool.started, true);
    pool.waiting.push_back(std::move(task));
    guard.unlock();

    if (first) start_workers(pool);
    pool.wake.notify_one();
}

void addTask(std::function<void()> work) {
    if (work) addTask(std::make_unique<FunctionTask>(std::move(work)));
}

void shutdown(bool keep_threads) {
    WorkerPoolState& pool = worker_pool();
    std::unique_lock guard(pool.lock);
    for (AsynTask* task : std::exchange(pool.running, {})) task->cancel();

    if (!keep_threads) {
        pool.stopping = true;
        guard.unlock();
        pool.wake.notify_all();
        for (Thread& thread : pool.threads) thread.join();
        guard.lock();
        pool.stopping = false;
        pool.started = false;
    }

    const auto abandoned = std::exchange(pool.waiting, {});
    guard.unlock();
}

bool is_stopping() {
    WorkerPoolState& pool = worker_pool();
    const std::lock_guard guard(pool.lock);
    return pool.stopping;
}

uint64_t getTaskCount() {
    WorkerPoolState& pool = worker_pool();
    const std::lock_guard guard(pool.lock);
    return pool.waiting.size() + pool.running.size();
}

}  // namespace orvane::AsynQueue
