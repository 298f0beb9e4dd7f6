// The frame clock and scheduler. Main thread only, except post().
#pragma once

#include <cstdint>
#include <functional>

namespace orvane::TimeMgr {

// Says whose timer or task it is, for clear(). Page windows pass themselves.
using Owner = const void*;

inline constexpr int kRepeatForever = -1;

// Calls `callback` with the timer's id `repeat` times, at most once a tick. Returns that id, or 0 for a
// repeat of 0. Timers that are due together run newest first, and a late one does not catch up.
int addTimer(float interval_seconds, int repeat, std::function<void(int id)> callback, Owner owner);
void removeTimer(int id);

// Runs once, after the timers. A task queued by another one waits for the next tick.
int addEndFrameTask(std::function<void()> callback, Owner owner);
// Too late for a task of the batch that is running.
void removeEndFrameTask(int id);

// Runs `callback` on the main thread, at the end of a tick. Any thread may call this.
void post(std::function<void()> callback);

// Restarts the clock and drops the timers and end-of-frame tasks of `owner`, or everyone's for null.
void clear(Owner owner);
// Drops everything that waits to run, posted callbacks included.
void shutdown();
// Keeps the time since the last tick out of the next delta.
void resetClock();

// Advances the clock, then runs due timers, end-of-frame tasks, tickables and posted callbacks.
void tick();
// `observer` is told how many clock ticks each tick() took.
void setTickObserver(void (*observer)(uint64_t clock_ticks));

// Seconds between the last two ticks.
float getDeltaTime();
// get_time_seconds() at the last tick.
double getTime();
uint32_t getFrameCount();

struct TaskCounts {
    size_t timers;
    size_t end_frame_tasks;
};
TaskCounts getTaskCounts();

}  // namespace orvane::TimeMgr
