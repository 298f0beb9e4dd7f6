#include "core/helper/time/TimeMgr.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/public/NeverDestroyed.h"
#include "common/public/Profiler.h"
#include "common/public/WeakHandle.h"
#include "common/public/activity.h"
#include "core/helper/time/ITickable.h"
#include "platform/clock.h"

namespace orvane {
namespace {

// Ids cross into script as positive numbers.
int next_task_id() {
    const int id = static_cast<int>(next_object_id() & INT32_MAX);
    return id != 0 ? id : next_task_id();
}

// Callbacks own arbitrary objects, whose destructors may come back here. So whatever is removed is first
// moved to `removed`, and dies once the lists are whole.
template <class Entry, class Predicate>
void move_out_if(std::list<Entry>& list, std::list<Entry>& removed, Predicate matches) {
    for (auto next = list.begin(); next != list.end();) {
        const auto entry = next++;
        if (matches(*entry)) removed.splice(removed.end(), list, entry);
    }
}

struct Timer {
    int id;
    float interval;
    int repeat;  // Runs left; negative for no limit.
    double due;
    TimeMgr::Owner owner;
    std::function<void(int)> callback;
};

// Removal and insertion by due time take logarithmic time, so a page may hold many timers and leave them
// all at once.
class TimerQueue {
public:
    void add(Timer timer) {
        const int id = timer.id;
        pending_.push_back(std::move(timer));
        places_[id] = Place{.pending = std::prev(pending_.end()), .is_pending = true};
        // One that a callback adds waits for the next pass, even under a clock that stands still.
        if (!in_pass_) arm_pending();
    }

    void remove(int id) {
        if (!running_.empty() && running_.mapped().id == id) running_.mapped().repeat = 0;
        const auto place = places_.find(id);
        if (place == places_.end()) return;
        Removed removed;
        take_out(place->second, removed);
        places_.erase(place);
    }

    template <class Predicate>
    void remove_if(Predicate matches) {
        if (!running_.empty() && matches(running_.mapped())) running_.mapped().repeat = 0;
        Removed removed;
        for (auto next = active_.begin(); next != active_.end();) {
            const auto entry = next++;
            if (matches(entry->second)) take_out(places_.extract(entry->second.id).mapped(), removed);
        }
        for (auto next = pending_.begin(); next != pending_.end();) {
            const auto entry = next++;
            if (matches(*entry)) take_out(places_.extract(entry->id).mapped(), removed);
        }
    }

    void run_due(double now) {
        OV_PROFILE_ZONE("orvane::TimeMgr::CheckTask");
        in_pass_ = true;
        while (!active_.empty() && active_.begin()->second.due <= now) {
            running_ = active_.extract(active_.begin());
            Timer& timer = running_.mapped();
            places_.erase(timer.id);
            if (timer.repeat > 0) --timer.repeat;
            timer.due = now + timer.interval;
            activity::note();
            if (timer.callback) timer.callback(timer.id);

            Active::node_type finished = std::move(running_);
            if (finished.mapped().repeat != 0) add(std::move(finished.mapped()));
        }
        in_pass_ = false;
        arm_pending();
    }

    size_t size() const { return active_.size() + pending_.size(); }

private:
    // Among timers that are due together, the one armed last runs first.
    struct Order {
        double due;
        uint64_t armed;
        bool operator<(const Order& other) const {
            return due != other.due ? due < other.due : armed > other.armed;
        }
    };
    using Active = std::map<Order, Timer>;

    struct Place {
        Active::iterator active;
        std::list<Timer>::iterator pending;
        bool is_pending = false;
    };

    // What leaves the lists dies only once they are whole again.
    struct Removed {
        std::vector<Active::node_type> armed;
        std::list<Timer> pending;
    };

    void take_out(const Place& place, Removed& removed) {
        if (place.is_pending) {
            removed.pending.splice(removed.pending.end(), pending_, place.pending);
        } else {
            removed.armed.push_back(active_.extract(place.active));
        }
    }

    void arm_pending() {
        while (!pending_.empty()) {
            Timer& timer = pending_.front();
            // Most belong at the end, where the hint makes the insertion cheap.
            const auto armed =
                active_.emplace_hint(active_.end(), Order{timer.due, ++armed_count_}, std::move(timer));
            places_[armed->second.id] = Place{.active = armed};
            pending_.pop_front();
        }
    }

    Active active_;
    Active::node_type running_;  // The one whose callback runs now.
    std::list<Timer> pending_;   // To be armed after this pass, in this order.
    std::unordered_map<int, Place> places_;
    uint64_t armed_count_ = 0;
    bool in_pass_ = false;
};

struct EndFrameTask {
    int id;
    TimeMgr::Owner owner;
    std::function<void()> callback;
};

struct EndFrameQueue {
    void run() {
        OV_PROFILE_ZONE("orvane::TimeMgr::checkEndFrameTask");
        batch.swap(queued);
        while (!batch.empty()) {
            const EndFrameTask task = std::move(batch.front());
            batch.pop_front();
            activity::note();
            if (task.callback) task.callback();
        }
    }

    std::list<EndFrameTask> queued;
    std::list<EndFrameTask> batch;  // What is left of the running pass.
};

class TickableSet {
public:
    void insert(ITickable* tickable) {
        const std::lock_guard guard(lock_);
        joined_in_step_.emplace(tickable, step_);
    }

    void erase(ITickable* tickable) {
        const std::lock_guard guard(lock_);
        joined_in_step_.erase(tickable);
    }

    void tick(float delta) {
        OV_PROFILE_ZONE("orvane::TimeMgr::tick", "ITickableSet");
        const std::lock_guard guard(lock_);
        ++step_;
        for (auto entry = joined_in_step_.begin(); entry != joined_in_step_.end();) {
            const auto [tickable, joined] = *entry;
            if (joined != step_) {
                OV_PROFILE_ZONE(tickable->getName());
                tickable->tick(delta);
            }
            // The call may have added and removed any entry, its own too.
            entry = joined_in_step_.upper_bound(tickable);
        }
    }

private:
    std::recursive_mutex lock_;
    std::map<ITickable*, uint64_t> joined_in_step_;
    uint64_t step_ = 0;
};

class PostedCallbacks {
public:
    void add(std::function<void()> callback) {
        const std::lock_guard guard(lock_);
        callbacks_.push_back(std::move(callback));
    }

    std::vector<std::function<void()>> take() {
        const std::lock_guard guard(lock_);
        return std::exchange(callbacks_, {});
    }

private:
    std::mutex lock_;
    std::vector<std::function<void()>> callbacks_;
};

struct Scheduler {
    double time = -1;
    float delta = 0;
    uint32_t frame_count = 0;
    bool ticking = false;
    void (*tick_observer)(uint64_t) = nullptr;

    TimerQueue timers;
    EndFrameQueue end_frame;
    TickableSet tickables;
    PostedCallbacks posted;
};

Scheduler& scheduler() {
    static NeverDestroyed<Scheduler> instance;
    return *instance;
}

}  // namespace

ITickable::ITickable() {
    scheduler().tickables.insert(this);
}

ITickable::~ITickable() {
    scheduler().tickables.erase(this);
}

namespace TimeMgr {

int addTimer(float interval_seconds, int repeat, std::function<void(int)> callback, Owner owner) {
    if (repeat == 0) return 0;
    const float interval = std::isnan(interval_seconds) ? 0 : interval_seconds;
    const int id = next_task_id();
    scheduler().timers.add({id, interval, repeat, get_time_seconds() + interval, owner, std::move(callback)});
    return id;
}

void removeTimer(int id) {
    scheduler().timers.remove(id);
}

int addEndFrameTask(std::function<void()> callback, Owner owner) {
    const int id = next_task_id();
    scheduler().end_frame.queued.push_back({id, owner, std::move(callback)});
    return id;
}

void removeEndFrameTask(int id) {
    std::list<EndFrameTask> removed;
    move_out_if(scheduler().end_frame.queued, removed,
                [id](const EndFrameTask& task) { return task.id == id; });
}

void post(std::function<void()> callback) {
    if (callback) scheduler().posted.add(std::move(callback));
}

void clear(Owner owner) {
    Scheduler& state = scheduler();
    resetClock();
    state.delta = 0;

    // An owner may go away in the middle of a tick, so the running pass is purged as well.
    const auto owned = [owner](const auto& entry) { return !owner || entry.owner == owner; };
    std::list<EndFrameTask> removed;
    move_out_if(state.end_frame.queued, removed, owned);
    move_out_if(state.end_frame.batch, removed, owned);
    state.timers.remove_if(owned);
}

void shutdown() {
    clear(nullptr);
    scheduler().posted.take();
}

void resetClock() {
    scheduler().time = get_time_seconds();
}

void tick() {
    OV_PROFILE_ZONE("orvane::TimeMgr::tick");
    Scheduler& state = scheduler();
    // A host may tick from inside one of our callbacks, such as a modal dialog.
    if (std::exchange(state.ticking, true)) return;
    const int64_t started = get_clock_ticks();

    ++state.frame_count;
    const double now = get_time_seconds();
    state.delta = static_cast<float>(now - state.time);
    state.time = now;

    state.timers.run_due(now);
    state.end_frame.run();
    state.tickables.tick(state.delta);
    for (const std::function<void()>& callback : state.posted.take()) {
        activity::note();
        callback();
    }

    state.ticking = false;
    if (state.tick_observer) state.tick_observer(static_cast<uint64_t>(get_clock_ticks() - started));
}

void setTickObserver(void (*observer)(uint64_t)) {
    scheduler().tick_observer = observer;
}

float getDeltaTime() {
    return scheduler().delta;
}

double getTime() {
    return scheduler().time;
}

uint32_t getFrameCount() {
    return scheduler().frame_count;
}

TaskCounts getTaskCounts() {
    return {scheduler().timers.size(), scheduler().end_frame.queued.size()};
}

}  // namespace TimeMgr
}  // namespace orvane
