// Work for the main thread, run early in the plug-in's next tick. Any thread may add to it.
#pragma once

#include <functional>
#include <memory>

#include "core/helper/tasks/Task.h"

namespace orvane::MainThreadQueue {

// Empties and enables the queue.
void init();
// Deletes the queued tasks without running them, and disables update().
void shutdown();

// `discard` is called instead of `action` when the task is deleted without having run.
void addTask(std::function<void()> action, std::function<void()> discard = {});
void push(std::unique_ptr<Task> task);
// The oldest task, or null.
std::unique_ptr<Task> pop();

// Runs tasks until none is left, including those that are added meanwhile.
void update();

}  // namespace orvane::MainThreadQueue
