// The pool of two worker threads, for blocking reads, decoding and digests. The first task starts it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/helper/tasks/Task.h"

namespace orvane::AsynQueue {

void addTask(std::unique_ptr<AsynTask> task);
// Work without a completion.
void addTask(std::function<void()> work);

// Runs `work` on a worker, then `completion` with its result on the main thread. Both callables are destroyed
// on the main thread.
template <class Result, class Work, class Completion>
void addTask(Work work, Completion completion, std::string_view name) {
    class TaskWrap final : public AsynTask {
    public:
        TaskWrap(std::string_view name, Work work, Completion completion)
            : name_(name), work_(std::move(work)), completion_(std::move(completion)) {}

        void run() override { result_ = work_(); }
        void complete() override { completion_(std::move(result_)); }
        const char* getName() const override { return name_.c_str(); }

    private:
        std::string name_;
        Work work_;
        Completion completion_;
        Result result_{};
    };
    addTask(std::make_unique<TaskWrap>(name, std::move(work), std::move(completion)));
}

// Cancels the running tasks and deletes the waiting ones; joins the workers unless `keep_threads` is set.
void shutdown(bool keep_threads);
// True while shutdown() waits for the workers. A task that waits for the main thread must then give up.
bool is_stopping();

// Waiting and running tasks. One that is no longer counted is in the main-thread queue.
uint64_t getTaskCount();

}  // namespace orvane::AsynQueue
