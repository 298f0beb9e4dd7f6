// What the foundation's tests share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/public/km_object.h"
#include "common/public/log.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/tasks/AsynQueue.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace orvane {

using Strings = std::vector<std::string>;
using testing::ElementsAre;
using testing::IsEmpty;

// A counted object that runs a function when it dies.
template <int ThreadShared>
struct Probe : ReferrenceObject<ThreadShared> {
    ~Probe() override {
        if (on_destroy) on_destroy();
    }
    std::function<void()> on_destroy;
};

// Keeps what is logged, as "channel level text".
struct LogCapture : log::ILogImplement {
    LogCapture() { log::setImplement(this); }
    ~LogCapture() override { log::setImplement(nullptr); }
    void write(uint64_t context, ELogChannel channel, ELogLevel level, const char* text) override {
        last_context = context;
        lines.push_back(std::to_string(static_cast<int>(channel)) + ' ' +
                        std::to_string(static_cast<int>(level)) + ' ' + text);
    }

    Strings lines;
    uint64_t last_context = 0;
};

struct ScratchDirectory {
    ScratchDirectory() { create_directories(path); }
    ~ScratchDirectory() { remove_path(path); }

    // Returns the new file's path.
    std::string write(const std::string& name, std::string_view bytes) const {
        EXPECT_TRUE(write_file(path + '/' + name, bytes));
        return path + '/' + name;
    }

    const std::string path = get_temp_directory() + "/orvane-" + std::to_string(std::random_device()());
};

// A running engine whose clock starts at 0 and moves only when a test steps it.
class RunningEngine : public testing::Test {
protected:
    RunningEngine() {
        now_ = 0;
        set_clock_source([] { return now_.load(); });
        HtmlMgr::initialize("");
    }
    ~RunningEngine() override {
        HtmlMgr::shutdown();
        set_clock_source(nullptr);
    }

    static void advance(double seconds) { now_ += static_cast<int64_t>(seconds * kClockTicksPerSecond); }
    static void tick(double seconds = 0) {
        advance(seconds);
        HtmlMgr::timeTick(static_cast<float>(seconds));
    }
    static void wait_for_workers() {
        while (AsynQueue::getTaskCount() > 0) std::this_thread::yield();
    }

    // A callback that adds `name` to `calls`.
    auto record(std::string name) {
        return [this, name](auto&&...) { calls.push_back(name); };
    }
    Strings take_calls() { return std::exchange(calls, {}); }

    Strings calls;

private:
    static inline std::atomic<int64_t> now_;
};

}  // namespace orvane
