/*
 * Checks how the engine stops and restarts, how shutdown orders its work, and how profiling, frame
 * statistics and trace output report. The Lifecycle tests run inside RunningEngine, which starts
 * the engine before the body and shuts it down after it, so a body that calls shutdown itself must
 * leave the engine fit for a second call. The FrameStat and Trace tests need no engine; the Trace
 * test changes process-wide output and filter settings.
 */
#include <filesystem>

#include "common/public/Profiler.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/profiling/FrameStat.h"
#include "core/helper/profiling/trace.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/GlobalVar.h"
#include "fixtures.h"

namespace orvane {

class Lifecycle : public RunningEngine {};

TEST_F(Lifecycle, RestartsWithWorkInFlight) {
    const ScratchDirectory scratch;
    const std::string addresses[] = {scratch.write("file", std::string(50'000, 'x')), "missing", "data:,SGk"};
    EXPECT_EQ(Container::getWriteablePath(), getCurrentDirectory());

    for (int round = 0; round < 100; ++round) {
        // Every completion holds it, so its count tells how many are left.
        const auto witness = make_object<Probe<0>>();
        // The index i % 3 gives each of the three addresses four loads, so a readable file, a
        // missing one and a data address are all pending together.
        for (int i = 0; i < 12; ++i) {
            Container::instance().data_stream_mgr().load(1, Uri(addresses[i % 3]), [witness](auto&&...) {});
        }
        // Odd rounds run one frame first and even rounds go straight to shutdown, so it meets
        // loads in both states.
        if (round % 2 == 1) tick();
        HtmlMgr::shutdown();
        // The one reference left is the local itself. Shutdown must have destroyed all twelve
        // captured copies, whether or not their completions ran.
        ASSERT_EQ(witness->ref_count(), 1u);

        // Host events that arrive while the engine is down must not bring the container or the
        // globals back.
        HtmlMgr::enterForeground();
        HtmlMgr::onGamepadConnected(0, "pad");
        ASSERT_FALSE(Container::get());
        ASSERT_FALSE(GlobalVar::get());
        HtmlMgr::initialize(scratch.path);
    }
    EXPECT_EQ(Container::getWriteablePath(), scratch.path);
}

TEST_F(Lifecycle, ServicesOutliveTheShutdownSignalAndGoInReverse) {
    // Not a counted object itself, so its end is seen through the probe that it holds.
    struct Uncounted {
        Probe<0> probe;
    };
    Container& container = Container::instance();
    EXPECT_FALSE(container.find_service<Probe<0>>());
    container.service<Probe<0>>().on_destroy = record("first");
    // Runs while the container is being torn down: the container must still be reachable and the
    // older service still registered, or the text recorded is "second, too late".
    container.service<Uncounted>().probe.on_destroy = [&] {
        calls.push_back(Container::get()->find_service<Probe<0>>() ? "second" : "second, too late");
    };
    auto installed = make_object<Probe<1>>();
    installed->on_destroy = record("third");
    container.set_service<ReferrenceObject<1>>(installed);
    EXPECT_EQ(installed, container.find_service<ReferrenceObject<1>>());
    // Leaves the container as the only owner. With this reference kept, "third" would not be
    // recorded during shutdown.
    installed.reset();

    container.sigOnShutdown.connect(record("signal"));
    HtmlMgr::shutdown();
    EXPECT_THAT(calls, ElementsAre("signal", "third", "second", "first"));
}

TEST_F(Lifecycle, TheFirstProfilerSeesZonesAndAllocationsUntilShutdown) {
    struct Recorder : Profiler::ExtProfiler {
        void begin(uint32_t, const char*, const char* function, const char*) override {
            events.push_back(function);
        }
        void end() override { events.push_back("end"); }
        void allocTag(void*, uint64_t, const char* site) override {
            events.push_back(std::string("+") + site);
        }
        void freeTag(void*, const char* site) override { events.push_back(std::string("-") + site); }
        Strings events;
    } first, second;
    {
        // This zone adds neither a begin nor an end to the expected events, although it closes
        // while a profiler is set. "+GlobalVar" comes first because setting the profiler reports
        // that earlier allocation.
        OV_PROFILE_ZONE("opened before there was a profiler");
        GlobalVar::instance().setProfiler(&first);
        GlobalVar::instance().setProfiler(&second);
        OV_PROFILE_ZONE("zone");
        // A reallocation counts as a free and then an allocation, both under its own site: "-b",
        // "+b".
        ovFree(ovRealloc(ovMalloc(1, "a"), 2, "b"), "c");
    }
    EXPECT_THAT(first.events, ElementsAre("+GlobalVar", "zone", "+a", "-b", "+b", "-c", "end"));

    // The recorders are locals and die before the fixture's destructor runs, so the engine has to
    // let go of them here.
    HtmlMgr::shutdown();
    first.events.clear();
    { const Profiler::Watcher watcher(1, "file", "function"); }
    EXPECT_THAT(first.events, IsEmpty());
    EXPECT_THAT(second.events, IsEmpty());
}

TEST(FrameStat, RestartsItsWindowAndPrintsMilliseconds) {
    constexpr uint64_t kMillisecond = kClockTicksPerSecond / 1000;
    FrameStat windowed(2), overall;
    EXPECT_EQ(windowed.format("paint"), "paint   : 0.00, (0.00, 0.00)");
    for (const uint64_t ms : {1, 2, 6}) windowed.add(ms * kMillisecond);
    // (1 + 2 + 6) / 3 = 3.00, followed by the largest and the smallest sample. The fourth sample
    // then starts a new window and stands alone.
    EXPECT_EQ(windowed.format("paint"), "paint   : 3.00, (6.00, 1.00)");
    windowed.add(4 * kMillisecond);
    EXPECT_EQ(windowed.format("paint"), "paint   : 4.00, (4.00, 4.00)");

    for (const uint64_t ms : {250, 750}) overall.add(ms * kMillisecond);
    EXPECT_EQ(overall.format("load"), "load : 500.000000 @ 2");
}

TEST(Trace, IsFilteredByTheSettingsFile) {
    // Static, so that the output callback can reach it without a capture.
    static Strings lines;
    const auto passing = [] {
        for (const char* tag : {"loadlib", "css", "dom", ""}) trace_print(*tag ? tag : nullptr, "<%s>", tag);
        return std::exchange(lines, {});
    };
    setTraceOutput([](const char*, const char* text) { lines.push_back(text); });
    setTraceFilter(nullptr, true);
    EXPECT_EQ(passing().size(), 4u);

    const ScratchDirectory scratch;
    create_directories(scratch.path + "/.cache");
    // Covers a comment, spaces around the key, mixed line ends and a trailing comma. The same key
    // under [other] must not count, so "css" stays filtered out.
    scratch.write(".cache/orvane.ini",
                  "; comment\r\n trace-filter = loadlib,dom,\r\n[other]\ntrace-filter=css");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The settings are looked up from the current directory, which is restored before the scratch
    // directory is removed.
    std::filesystem::current_path(scratch.path);
    loadTraceSettings();
    std::filesystem::current_path(previous);
    EXPECT_THAT(passing(), ElementsAre("<loadlib>", "<dom>"));

    // Takes one tag out and leaves the others. A null tag with false clears them all, after which
    // only untagged text passes.
    setTraceFilter("dom", false);
    EXPECT_THAT(passing(), ElementsAre("<loadlib>"));
    setTraceFilter(nullptr, false);
    EXPECT_THAT(passing(), ElementsAre("<>"));
    setTraceOutput(nullptr);
}

}  // namespace orvane
