/*
 * Checks the order in which one engine frame runs its work, and what becomes of work that is
 * added, removed or cancelled while a frame is under way. Typically a test queues callbacks that
 * record a name, moves time on with tick, and compares the names recorded so far; take_calls also
 * empties the record, so each check sees just what ran since the one before. Worker tasks run on
 * other threads and hand their completion to a later tick.
 */
#include <optional>
#include <set>

#include "core/helper/services/Container.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/helper/time/ITickable.h"
#include "core/helper/time/TimeMgr.h"
#include "fixtures.h"
#include "platform/thread.h"

namespace orvane {

class Scheduling : public RunningEngine {};

// Nothing here adds the object to a list: constructing one is enough for it to be ticked, and
// destroying it is enough to stop that.
struct FunctionTickable : ITickable {
    explicit FunctionTickable(std::function<void()> action) : action(std::move(action)) {}
    void tick(float) override { action(); }
    const char* getName() const override { return "FunctionTickable"; }
    std::function<void()> action;
};

// The steps are queued in exactly the reverse of the expected order, so the order of registration
// cannot produce a pass by chance.
TEST_F(Scheduling, AFrameRunsItsStepsInOrder) {
    Container::instance().sigOnFrame.connect(record("frame"));
    // The join makes sure that the other thread's post is in place before the frame begins.
    std::thread([this] { TimeMgr::post(record("posted")); }).join();
    const FunctionTickable tickable(record("tickable"));
    TimeMgr::addEndFrameTask(record("task"), nullptr);
    TimeMgr::addTimer(0, 1, record("timer"), nullptr);
    // A task that a queued task adds still runs in the same frame, unlike timers and end-of-frame
    // tasks added by their own kind.
    MainThreadQueue::addTask([this] { MainThreadQueue::addTask(record("queue"), record("discarded")); });
    Container::instance().sigOnFrameStart.connect(record("start"));
    tick();
    EXPECT_THAT(take_calls(), ElementsAre("start", "queue", "timer", "task", "tickable", "posted", "frame"));
    // What was queued for one run is used up; the two signal connections and the living tickable
    // stay.
    tick();
    EXPECT_THAT(take_calls(), ElementsAre("start", "tickable", "frame"));
}

TEST_F(Scheduling, TimersRunByDueTimeAndDoNotCatchUp) {
    // A repeat count of zero makes no timer, and the returned id is 0.
    EXPECT_EQ(TimeMgr::addTimer(0, 0, record("never"), nullptr), 0);
    TimeMgr::addTimer(2, 1, record("older"), nullptr);
    TimeMgr::addTimer(1, 2, record("twice"), nullptr);
    TimeMgr::addTimer(2, 1, record("newer"), nullptr);
    tick(10);
    // All three are due by time 10. Timers due at the same moment run newest first, and the one
    // with an interval of 1 runs once, not ten times.
    EXPECT_THAT(take_calls(), ElementsAre("twice", "newer", "older"));
    tick(0.5);
    EXPECT_THAT(take_calls(), IsEmpty());
    // The second run is due one interval after the tick that ran the first, at 10 + 1 = 11. That
    // uses up the count of 2, so the long tick after it adds nothing.
    tick(0.5);
    tick(10);
    EXPECT_THAT(take_calls(), ElementsAre("twice"));
}

TEST_F(Scheduling, ATimerMayRemoveAnyTimer) {
    const int ran_before = TimeMgr::addTimer(1, TimeMgr::kRepeatForever, record("before"), nullptr);
    const int due_after = TimeMgr::addTimer(3, TimeMgr::kRepeatForever, record("after"), nullptr);
    // The callback receives its own timer's id. It removes a timer that has already run in this
    // tick, itself while it is running, and one that is due in this tick but has not had its turn.
    const auto remove_all = [&](int self) {
        for (const int id : {ran_before, self, due_after}) TimeMgr::removeTimer(id);
        calls.push_back("remover");
    };
    TimeMgr::addTimer(2, TimeMgr::kRepeatForever, remove_all, nullptr);
    tick(5);
    tick(5);
    EXPECT_THAT(calls, ElementsAre("before", "remover"));
}

// Timers that were added, armed again and removed in any order still run by due time, and each removal takes
// only its own timer.
TEST_F(Scheduling, ManyTimersKeepTheirOrderWhileTheyAreArmedAgainAndRemoved) {
    // Timer i has the interval 300 - i, so the last one added is due first and one tick of 300
    // makes all of them due.
    constexpr int kCount = 300;
    std::vector<int> ids, ran;
    for (int i = 0; i < kCount; ++i) {
        const int index = i;
        ids.push_back(TimeMgr::addTimer(
            static_cast<float>(kCount - i), 2, [&, index](int) { ran.push_back(index); }, nullptr));
    }
    const auto remove_every = [&](int step, int from) {
        for (int i = from; i < kCount; i += step) TimeMgr::removeTimer(ids[i]);
    };
    const auto expected_runs = [&](auto kept) {
        std::vector<int> order;
        for (int i = kCount; i-- > 0;) {
            if (kept(i)) order.push_back(i);
        }
        return order;
    };
    remove_every(3, 0);
    tick(kCount);
    EXPECT_EQ(ran, expected_runs([](int i) { return i % 3 != 0; }));
    // Removing every third of 300 takes (300 + 2) / 3 = 100, which leaves 200 timers waiting for
    // their second run.
    EXPECT_EQ(TimeMgr::getTaskCounts().timers, static_cast<size_t>(kCount - (kCount + 2) / 3));

    // Armed again, now due one interval after the tick, in the same order as before.
    ran.clear();
    remove_every(3, 1);
    tick(kCount);
    EXPECT_EQ(ran, expected_runs([](int i) { return i % 3 == 2; }));
    EXPECT_EQ(TimeMgr::getTaskCounts().timers, 0u);
}

// A timer without delay that adds another would keep the frame from ending if the new one ran at
// once, so both kinds put it off to the next tick.
TEST_F(Scheduling, WorkQueuedByItsOwnKindWaitsForTheNextFrame) {
    TimeMgr::addTimer(
        0, 1, [this](int) { TimeMgr::addTimer(0, 1, record("timer"), nullptr); }, nullptr);
    TimeMgr::addEndFrameTask([this] { TimeMgr::addEndFrameTask(record("task"), nullptr); }, nullptr);
    TimeMgr::removeEndFrameTask(TimeMgr::addEndFrameTask(record("removed"), nullptr));
    tick();
    EXPECT_THAT(take_calls(), IsEmpty());
    tick();
    EXPECT_THAT(take_calls(), ElementsAre("timer", "task"));
}

// An owner is just an address used as a key; the values of the two ints are not read. Clearing it
// drops its timers, the running one included, and its end-of-frame tasks that are still to come in
// the same frame.
TEST_F(Scheduling, AnOwnerClearedMidFrameIsNeverCalledAgain) {
    const int first = 0, second = 0;
    TimeMgr::addTimer(1, TimeMgr::kRepeatForever, record("first"), &first);
    const auto leave = [&](int) {
        calls.push_back("first leaves");
        TimeMgr::clear(&first);
    };
    TimeMgr::addTimer(2, TimeMgr::kRepeatForever, leave, &first);
    TimeMgr::addEndFrameTask([&] { TimeMgr::clear(&second); }, &second);
    TimeMgr::addEndFrameTask(record("second"), &second);
    TimeMgr::addEndFrameTask(record("other"), this);
    tick(5);
    tick(5);
    EXPECT_THAT(calls, ElementsAre("first", "first leaves", "other"));
}

TEST_F(Scheduling, TickablesMayComeAndGoDuringTheStep) {
    std::optional<FunctionTickable> slots[3];
    slots[1].emplace(record("destroyed"));
    // Emplacing into slots[1] destroys the tickable there and builds another in the same storage.
    // The step must not take the new object for the old one, so neither it nor the one in slots[2]
    // is called before the next tick.
    slots[0].emplace([&] {
        if (slots[2]) return;
        slots[1].emplace(record("same address"));
        slots[2].emplace(record("new"));
    });
    tick();
    EXPECT_THAT(take_calls(), IsEmpty());
    tick();
    EXPECT_THAT(take_calls(), ElementsAre("same address", "new"));
}

TEST_F(Scheduling, TheDeltaLeavesOutTimeInTheBackground) {
    HtmlMgr::enterBackground();
    advance(100);
    HtmlMgr::enterForeground();
    tick(0.25);
    // The clock itself counts the 100 seconds, but the step handed to the frame does not. Both
    // values are exact in binary, so plain equality is enough.
    EXPECT_EQ(TimeMgr::getDeltaTime(), 0.25f);
    EXPECT_EQ(TimeMgr::getTime(), 100.25);
}

TEST_F(Scheduling, TwoWorkersRunAtOnceAndCompleteOnTheMainThread) {
    std::atomic<int> arrived = 0;
    std::vector<uint32_t> workers;
    // The first task can finish only while a second one runs beside it, so a single worker would
    // wait here for ever. Later tasks find the count at 2 or more and pass straight through.
    const auto meet = [&] {
        for (++arrived; arrived < 2;) std::this_thread::yield();
        return getCurrentThreadId();
    };
    const auto note = [&](uint32_t worker) {
        EXPECT_TRUE(is_main_thread());
        EXPECT_NE(worker, getMainThreadId());
        // The vector needs no lock, because completions run on the main thread alone.
        workers.push_back(worker);
    };
    for (int i = 0; i < 9; ++i) AsynQueue::addTask<uint32_t>(meet, note, "meet");
    wait_for_workers();
    EXPECT_THAT(workers, IsEmpty());
    tick();
    EXPECT_EQ(workers.size(), 9u);
    EXPECT_EQ(std::set(workers.begin(), workers.end()).size(), 2u);
}

TEST_F(Scheduling, ShutdownCancelsRunningWorkAndDiscardsTheRest) {
    struct UntilCancelled : AsynTask {
        explicit UntilCancelled(std::atomic<int>& started) : started(started) {}
        void run() override {
            // The loop ends only when the task is cancelled, so a shutdown that waited for its
            // workers without cancelling them first would hang.
            for (++started; active();) std::this_thread::yield();
        }
        void complete() override { ADD_FAILURE() << "completed after shutdown"; }
        std::atomic<int>& started;
    };
    std::atomic<int> started = 0;
    // Two tasks occupy the two workers and the third waits. The count of 3 covers both kinds, and
    // started stays at 2 because shutdown drops the waiting one.
    for (int i = 0; i < 3; ++i) AsynQueue::addTask(std::make_unique<UntilCancelled>(started));
    while (started < 2) std::this_thread::yield();
    EXPECT_EQ(AsynQueue::getTaskCount(), 3u);
    MainThreadQueue::addTask(record("ran"), record("discarded"));

    HtmlMgr::shutdown();
    EXPECT_EQ(started, 2);
    // A main-thread task that never got its turn has its second callback called in place of the
    // first.
    EXPECT_THAT(calls, ElementsAre("discarded"));
}

}  // namespace orvane
