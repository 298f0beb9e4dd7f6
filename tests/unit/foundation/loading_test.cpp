/*
 * Follows a load from the stream manager through loaders, workers and listeners to its completion,
 * then checks the streams and the asset table. Loading::load starts a request and records its
 * completion in `calls`; settle runs enough frames for all retries and hands back what was
 * recorded. ScriptedLoader keeps the completions it is given, so a test decides when, how often
 * and with what code a request is answered. The clock moves only when a test steps it, which makes
 * the asset sweep exact.
 */
#include "core/helper/data/AssetMgr.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "fixtures.h"
#include "platform/thread.h"

#include <cstdio>
#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace orvane {

class Loading : public RunningEngine {
protected:
    // Every completion adds "code bytes" to `calls`.
    void load(const std::string& address) {
        // Compared again after the call: even an answer that is ready at once must wait for a
        // later frame.
        const size_t before = calls.size();
        streams.load(
            1, Uri(address), [this, address](ObjectPtr<DataStream> stream, const Uri& uri, int code) {
                EXPECT_TRUE(is_main_thread());
                // The caller gets the address it asked for, even from ScriptedLoader, which
                // answers with "elsewhere".
                EXPECT_EQ(uri.text, Uri(address).text);
                calls.push_back(std::to_string(code) + ' ' + std::string(stream ? stream->view() : "null"));
            });
        EXPECT_EQ(calls.size(), before) << "completed inside load";
    }

    // More frames than four attempts need.
    Strings settle() {
        for (int frame = 0; frame < 8; ++frame) {
            // The workers finish first, so that the tick after them finds their results to deliver
            // or retry.
            wait_for_workers();
            tick();
        }
        return take_calls();
    }

    // Bound after the base class has started the engine. It must not be used once a test has shut
    // the engine down.
    DataStreamMgr& streams = Container::instance().data_stream_mgr();
    ScratchDirectory scratch;
};

// Accepts every request, and answers as the test says.
struct ScriptedLoader : DataLoader {
    bool loadAsync(uint32_t, const Uri&, LoadCompletion completion) override {
        // Kept after the call returns and not removed when answered, so a test can answer the same
        // request twice.
        requests.push_back(std::move(completion));
        if (answers_at_once) answer(requests.size() - 1, kLoadOk);
        return true;
    }
    void answer(size_t request, int code) {
        // A copy, because a failed answer can make the manager ask again from inside the call.
        // That grows `requests` and would leave a reference into it dangling.
        const LoadCompletion completion = requests.at(request);
        completion(make_object<DataStream>("answer" + std::to_string(request)), Uri("elsewhere"), code);
    }

    std::vector<LoadCompletion> requests;
    bool answers_at_once = false;
};

TEST_F(Loading, FilesAndDataAddressesCompleteExactlyOnce) {
    const std::string file = scratch.write("ü.txt", "content");
    // Made without writing its bytes, where the system allows.
    const auto longest_file = [&](uint64_t size) {
        const std::string path = scratch.write("long", "");
        std::filesystem::resize_file(path, size);
        return path;
    };
    // Code 0 is success, and a failure has no stream. A query after a file name is ignored, data
    // is decoded as base64 even without the marker, and undecodable data gives an empty body, not
    // an error. The name with a zero byte inside must not be cut there, or it would match the
    // existing file and load "content".
    const std::pair<std::string, const char*> cases[] = {
        {"file://" + file + "?v=1", "0 content"},
        {scratch.write("empty", ""), "0 "},
        {"data:text/plain;base64,SGk=", "0 Hi"},
        {"data:,SGk", "0 Hi"},
        {"data:;base64,%%%", "0 "},
        {"data:no comma", "404 null"},
        {file + ".missing", "404 null"},
        {file + std::string("\0.png", 5), "404 null"},
        {scratch.path, "404 null"},
        {"unity://" + file, "404 null"},
        {"wss://h/#?", "404 null"},
    };
    for (const auto& [address, result] : cases) {
        load(address);
        EXPECT_THAT(settle(), ElementsAre(result)) << address;
    }
    // One byte above the bound is already refused.
    EXPECT_FALSE(streams.loadSync(1, Uri(longest_file(kLongestBody + 1))));
    EXPECT_EQ(streams.loadSync(1, Uri(file))->view(), "content");
    // Data addresses are served by load but not by loadSync.
    EXPECT_FALSE(streams.loadSync(1, Uri("data:,SGk")));
}

TEST_F(Loading, AMissingFileIsTriedFourTimes) {
    // Atomic, since the listeners also run on a worker.
    std::atomic<int> before = 0, after = 0;
    streams.sigBeforeLoad.connect([&](auto&&...) { ++before; });
    streams.sigAfterLoad.connect([&](auto&&...) { ++after; });
    load(scratch.path + "/missing");
    EXPECT_THAT(settle(), ElementsAre("404 null"));
    // Four attempts with two calls each make 8. The listener after the load runs once for each
    // attempt, failed ones included.
    EXPECT_EQ(before, 8) << "on the main thread, then on the worker";
    EXPECT_EQ(after, 4);
}

TEST_F(Loading, TheNewestLoaderAnswersAndItsLastFailureCounts) {
    const auto older = make_object<ScriptedLoader>(), newer = make_object<ScriptedLoader>();
    streams.addLoader(older);
    streams.addLoader(newer);
    EXPECT_EQ(streams.findLoader(older->object_id()), older);
    EXPECT_FALSE(streams.findLoader(0));

    load("unity://a");
    // Each failure makes the manager ask again before answer returns, so the next index exists
    // without a frame in between.
    for (size_t attempt = 0; attempt < 4; ++attempt) newer->answer(attempt, 500);
    // Only the fourth failure reaches the caller, with its own code and stream. The older loader
    // is not a fallback for the newer one.
    EXPECT_THAT(settle(), ElementsAre("500 answer3"));
    EXPECT_THAT(older->requests, IsEmpty());
}

TEST_F(Loading, AnEarlyOrRepeatedAnswerStillCompletesOnceAndLater) {
    const auto loader = make_object<ScriptedLoader>();
    // The first answer comes before loadAsync has returned; the second, for the same request, must
    // be dropped.
    loader->answers_at_once = true;
    streams.addLoader(loader);
    load("unity://a");
    loader->answer(0, kLoadOk);
    EXPECT_THAT(settle(), ElementsAre("0 answer0"));
}

TEST_F(Loading, ListenersSupplyAndReplaceStreams) {
    const auto loader = make_object<ScriptedLoader>();
    streams.addLoader(loader);
    streams.sigBeforeLoad.connect([](uint32_t, const Uri& uri, ObjectPtr<DataStream>& stream) {
        // A stream supplied here keeps the request from the loader, so the loader's request 0 is
        // "fresh".
        if (uri.path == "cached") stream = make_object<DataStream>("from cache");
        uri.properties().set("mark", "replaced");
    });
    // Reads the mark that the earlier listener set, as both see the same properties. The supplied
    // stream does not pass through here: it arrives as "from cache", not "replaced".
    streams.sigAfterLoad.connect([](uint32_t, const Uri& uri, ObjectPtr<DataStream>& stream) {
        stream = make_object<DataStream>(uri.properties().get("mark"));
    });
    load("cached");
    load("fresh");
    loader->answer(0, kLoadOk);
    EXPECT_THAT(settle(), ElementsAre("0 replaced", "0 from cache"));
}

TEST_F(Loading, AClosedWindowLosesItsWaitingCompletions) {
    // Static, so that the lookup can name it without a capture. Its address is what marks
    // completions as belonging to window 1.
    static const int window = 0;
    streams.setOwnerLookup([](uint32_t id) -> TimeMgr::Owner { return id == 1 ? &window : nullptr; });
    load("data:,SGk");
    TimeMgr::clear(&window);
    EXPECT_THAT(settle(), IsEmpty());
}

TEST_F(Loading, ARequestThatShutdownFailsIsNotRetried) {
    const auto loader = make_object<ScriptedLoader>();
    streams.addLoader(loader);
    load("unity://a");
    // Answers while the engine is going down. A retry would add a second request to the loader.
    Container::instance().sigOnShutdown.connect([&] { loader->answer(0, 500); });
    HtmlMgr::shutdown();
    EXPECT_EQ(loader->requests.size(), 1u);
}

TEST(DataStream, GrowsByAppending) {
    const auto stream = make_object<DataStream>("");
    EXPECT_EQ(stream->data(), nullptr);
    for (int i = 0; i < 50; ++i) stream->append("aaa", 3);
    // The size has 32 bits, so 150 + 4294967295 does not fit. The call must fail before it reads,
    // as only one byte is there, and must leave the text as it was.
    EXPECT_FALSE(stream->append("a", UINT32_MAX));
    EXPECT_EQ(stream->view(), std::string(150, 'a'));
}

// A body from a peer grows until its bound; where the system gives no more memory before that, the growth
// fails and the stream keeps what it had.
TEST(DataStream, AGrowthThatTheSystemRefusesFailsAlone) {
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP()
        << "the address space is bounded with setrlimit, which the sanitizers and Windows do not take";
#else
    // Run in a child process by EXPECT_EXIT, as the lowered limit would otherwise bind the rest of
    // the tests.
    const auto refuses_cleanly = [] {
        // Room for 256 MiB more than the process has mapped already.
        long mapped_pages = 0;
        // The first field is the total mapped size in pages, hence the multiplication by the page
        // size.
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (!statm || std::fscanf(statm, "%ld", &mapped_pages) != 1) return false;
        std::fclose(statm);
        const rlim_t room = static_cast<rlim_t>(mapped_pages) * sysconf(_SC_PAGESIZE) + (256 << 20);
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0) return false;

        const auto stream = make_object<DataStream>();
        const std::string piece(1 << 20, 'a');
        // 1 GiB lies well above the 256 MiB of room, so getting there means that the limit did not
        // hold, and the check fails.
        while (stream->size() < (1u << 30)) {
            const uint32_t before = stream->size();
            if (!stream->append(piece.data(), piece.size())) return stream->size() == before;
        }
        return false;
    };
    EXPECT_EXIT(std::_Exit(refuses_cleanly() ? 0 : 1), testing::ExitedWithCode(0), "");
#endif
}

// Workers give streams their header maps while the main thread makes objects of its own.
TEST(DataStream, GetsItsHeadersSafelyOnAWorker) {
    // The weak link has to stay alive for as long as the stream owns the map.
    struct Made {
        ObjectPtr<DataStream> stream;
        WeakPtr<KVMap> headers;
    };
    std::vector<Made> made[2];
    std::vector<ObjectPtr<Probe<0>>> own;
    // Counted down by the workers, so that the main thread goes on making objects while either of
    // them is busy.
    std::atomic<int> running = 2;
    const auto work = [&](std::vector<Made>& into) {
        for (int i = 0; i < 2000; ++i) {
            auto stream = make_object<DataStream>("x");
            // Setting a header brings the map into being on the worker. Each worker fills its own
            // vector, which therefore needs no lock.
            stream->setHeader("n", std::to_string(i));
            into.push_back({stream, &stream->headers()});
        }
        --running;
    };
    std::thread first(work, std::ref(made[0])), second(work, std::ref(made[1]));
    while (running > 0) own.push_back(make_object<Probe<0>>());
    first.join();
    second.join();

    for (const std::vector<Made>& each : made) {
        for (size_t i = 0; i < each.size(); ++i) {
            // Handles mixed up between the threads would show here as dead links or another
            // stream's number.
            ASSERT_TRUE(each[i].headers) << i;
            ASSERT_EQ(each[i].stream->headers().get("n"), std::to_string(i));
        }
    }
    for (const auto& object : own) ASSERT_TRUE(WeakPtr<Probe<0>>(object));
}

TEST_F(Loading, AWindowsAssetHidesTheSharedOne) {
    AssetMgr& assets = Container::instance().asset_mgr();
    const auto shared = make_object<Probe<1>>(), own = make_object<Probe<1>>();
    EXPECT_TRUE(assets.add(AssetMgr::kShared, "a.png", shared));
    EXPECT_TRUE(assets.add(1, "a.png", own));
    // A name already taken in the same window is refused and keeps its first asset.
    EXPECT_FALSE(assets.add(1, "a.png", shared));
    EXPECT_EQ(assets.get(1, "a.png"), own);
    EXPECT_EQ(assets.get(2, "a.png"), shared);

    // Uncovers the shared asset, which was hidden and not replaced.
    assets.removeWindow(1);
    EXPECT_EQ(assets.get(1, "a.png"), shared);
    EXPECT_EQ(assets.getTotalSize(), 1u);
}

TEST_F(Loading, UnusedAssetsAreSweptEveryFiveMinutes) {
    AssetMgr& assets = Container::instance().asset_mgr();
    auto used = make_object<Probe<1>>();
    assets.add(1, "used", used);
    // Nothing but the manager holds this one, so the sweep may take it.
    assets.add(2, "unused", make_object<Probe<1>>());
    const auto size_after = [&](double seconds) {
        tick(seconds);
        return assets.getTotalSize();
    };
    // At 299 seconds no sweep has run; at 301 the five minutes are over. The asset the test still
    // holds survives until it is let go, and then goes 301 seconds after the first sweep.
    EXPECT_EQ(size_after(299), 2u);
    EXPECT_EQ(size_after(2), 1u);
    used.reset();
    EXPECT_EQ(size_after(299), 1u);
    EXPECT_EQ(size_after(2), 0u);
}

}  // namespace orvane
