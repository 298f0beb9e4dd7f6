// The state behind AsynQueue and MainThreadQueue, which GlobalVar owns.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "core/helper/tasks/Task.h"
#include "platform/thread.h"

namespace orvane {

// No task is run or destroyed under either lock. The pool's lock is the outer one.
struct MainQueueState {
    std::mutex lock;
    std::deque<std::unique_ptr<Task>> tasks;
    std::atomic<bool> enabled{true};
};

struct WorkerPoolState {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::unique_ptr<AsynTask>> waiting;
    std::vector<AsynTask*> running;
    bool started = false;
    bool stopping = false;
    std::array<Thread, 2> threads;
};

}  // namespace orvane
