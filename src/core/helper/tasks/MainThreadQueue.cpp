/*
 * Keeps a first-in, first-out queue of tasks that other code fills through push() or addTask() and
 * that update() empties. The lock covers only the moment a task enters or leaves the deque, so a
 * task runs and dies with the lock free and may itself queue more work. Callables travel as an
 * ActionTask, whose destructor reports work that was dropped.
 */
#include "core/helper/tasks/MainThreadQueue.h"

#include "common/public/activity.h"
#include "core/helper/services/GlobalVar.h"
#include "core/helper/tasks/task_state.h"

namespace orvane::MainThreadQueue {
namespace {

class ActionTask final : public Task {
public:
    ActionTask(std::function<void()> action, std::function<void()> discard)
        : action_(std::move(action)), discard_(std::move(discard)) {}

    // Runs the discard callback wherever the task is dropped. An empty action still counts as run,
    // because run() sets done_ either way.
    ~ActionTask() override {
        if (!done_ && discard_) discard_();
    }

    void run() override {
        if (action_) action_();
        done_ = true;
    }

private:
    std::function<void()> action_;
    std::function<void()> discard_;
    bool done_ = false;
};

MainQueueState& queue() {
    return GlobalVar::instance().main_queue();
}

void discard_all() {
    // Each popped task dies at the end of the condition, after pop() has released the lock. A
    // discard callback may therefore push again, and the loop deletes that task too.
    while (pop()) {
    }
}

}  // namespace

void init() {
    discard_all();
    queue().enabled = true;
}

void shutdown() {
    // Disabled before the purge, so an update() called from a discard callback returns at once
    // instead of running what is left.
    queue().enabled = false;
    discard_all();
}

void addTask(std::function<void()> action, std::function<void()> discard) {
    push(std::make_unique<ActionTask>(std::move(action), std::move(discard)));
}

void push(std::unique_ptr<Task> task) {
    if (!task) return;
    MainQueueState& state = queue();
    const std::lock_guard guard(state.lock);
    state.tasks.push_back(std::move(task));
}

std::unique_ptr<Task> pop() {
    MainQueueState& state = queue();
    const std::lock_guard guard(state.lock);
    if (state.tasks.empty()) return nullptr;
    std::unique_ptr<Task> task = std::move(state.tasks.front());
    state.tasks.pop_front();
    return task;
}

void update() {
    if (!queue().enabled) return;
    while (const std::unique_ptr<Task> task = pop()) {
        activity::note();
        task->run();
    }
}

}  // namespace orvane::MainThreadQueue
