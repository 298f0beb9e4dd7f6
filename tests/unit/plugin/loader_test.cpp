// Loads that the host answers, and the file helpers.
#include <gmock/gmock.h>

#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "platform/files.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

// Plays the host's side of a load and checks when, how often and with what the engine completes
// it. answer hands bytes with code 0 to OvDispatchCallback under a loader and a request number;
// its buffer points into its own parameter, so the bytes last only for that call. start_load is
// the engine's side and writes each completion into a list. An answer takes effect in a later
// tick, so the tests run frames or settle before they look at results. The last test exercises the
// file functions by themselves.
void answer(uint32_t loader, uint32_t request, std::string bytes) {
    const OvHostBuffer buffer{bytes.data(), static_cast<uint32_t>(bytes.size())};
    OvDispatchCallback(loader, request, 0, &buffer);
}

// Each completion adds "code:bytes", or "code:null".
void start_load(std::vector<std::string>& results) {
    // The completion holds results by reference, so the list must outlive every load started with
    // it.
    Container::instance().data_stream_mgr().loadAsync(
        1, Uri("unity://a"), [&results](ObjectPtr<DataStream> stream, const Uri&, int code) {
            // A missing stream and an empty one stay apart: a failure with 503 gives "503:null",
            // an answer of no bytes gives "0:".
            results.push_back(std::to_string(code) + ":" + std::string(stream ? stream->view() : "null"));
        });
}

TEST(HostLoader, EachRequestIsAnsweredOnce) {
    // Static because the callback, a plain function pointer, can capture nothing.
    static uint32_t loader;
    RecordingHost host([](OvHostCallbacks& table) {
        table.request_load = [](uint32_t, uint32_t loader_id, uint32_t, const char*) {
            loader = loader_id;
            return true;
        };
    });
    std::vector<std::string> results;
    // Three loads of the same address still make three requests, numbered 1 to 3, which the
    // answers below pick out singly.
    for (int i = 0; i < 3; ++i) start_load(results);

    // Neither a foreign loader number nor an unknown request number may complete anything. The
    // repeated answer to request 2 is dropped likewise, since the first one used the request up.
    answer(loader + 1, 1, "another loader");
    answer(loader, 9, "never asked for");
    answer(loader, 2, "second");
    answer(loader, 2, "again");
    OvDispatchCallback(loader, 1, 503, nullptr);
    answer(loader, 3, "");
    EXPECT_THAT(results, testing::IsEmpty()) << "what an answer sets off waits for the next tick";
    host.run_frames();
    // Completions run in the order of the answers, 2, 1, 3, and not in that of the requests.
    EXPECT_THAT(results, testing::ElementsAre("0:second", "503:null", "0:"));
}

// A host that serves its queue as many games do: it answers the requests that it holds and then empties the
// queue. The requests and callbacks that the answers set off come in the next tick, never in that loop.
struct QueueingHost {
    // Keeps its own copy of the address, because the entry is used long after the callback that
    // brought it has returned.
    struct Queued {
        uint32_t loader, request;
        std::string url;
    };
    inline static std::vector<Queued> queue;
    inline static bool answering = false;
    inline static std::vector<std::string> heard_while_answering;
    static void hear(const std::string& what) {
        if (answering) heard_while_answering.push_back(what);
    }
};

TEST(HostLoader, NothingComesWhileTheHostAnswers) {
    using Q = QueueingHost;
    RecordingHost host([](OvHostCallbacks& table) {
        table.request_load = [](uint32_t, uint32_t loader, uint32_t request, const char* url) {
            Q::hear(url);
            Q::queue.push_back({loader, request, url});
            return true;
        };
        table.script_created = [](uint32_t) { Q::hear("script_created"); };
        table.page_loaded = [](uint32_t, const char*, int32_t) { Q::hear("page_loaded"); };
        table.external_message = [](uint32_t, const char* text) {
            Q::hear(text);
            // The message goes into the host's calls by hand, as this callback replaces the
            // recording one; the loop below ends on it.
            RecordingHost::current().calls.push_back(text);
        };
    });
    // The page needs a stylesheet and a script, so answering its own request sets off further
    // ones.
    host.files["unity://ui/page.html"] =
        R"(<html><head><link rel="stylesheet" href="page.css"><script src="page.js"></script></head>
        <body><text>styled</text></body></html>)";
    host.files["unity://ui/page.css"] = "text { color: red }";
    host.files["unity://ui/page.js"] = "addEventListener('load', () => external.sendMessage('ready'))";

    TestWindow& window = host.create_window();
    OvLoadUrl(window.handle, "unity://ui/page.html");
    // Ends when the script's message arrives, or after 600 frames, so that a load that never
    // finishes fails the test instead of hanging it.
    for (int frame = 0; frame < 600 && host.calls.empty(); ++frame) {
        Q::answering = true;
        // The count is fixed before the first answer. A request made during the loop would go
        // unanswered and be lost in the clear below, as with a host that works this way.
        const size_t count = Q::queue.size();
        for (size_t i = 0; i < count; ++i) {
            // A copy, not a reference: a request pushed while answer runs could move the queue's
            // storage.
            const Q::Queued asked = Q::queue[i];
            answer(asked.loader, asked.request, host.files.at(asked.url));
        }
        Q::queue.clear();
        Q::answering = false;
        host.run_frames();
    }
    EXPECT_THAT(Q::heard_while_answering, testing::IsEmpty());
    EXPECT_THAT(host.calls, testing::ElementsAre("ready"));
    EXPECT_THAT(window.texts(), testing::ElementsAre("styled"));
}

TEST(HostLoader, AnAnswerFromInsideTheRequestWaitsUntilScriptHasReturned) {
    RecordingHost host([](OvHostCallbacks& table) {
        table.request_load = [](uint32_t, uint32_t loader, uint32_t request, const char*) {
            // Answers before the request has even returned, while the script that set
            // location.href is still running.
            answer(loader, request, "<html><body>next</body></html>");
            return true;
        };
    });
    TestWindow& window = host.show("<html><body>first</body></html>");
    // The old document must still be there for the rest of the same script; the new page comes
    // only with settle.
    EXPECT_EQ(window.eval("location.href = 'next.html'; document.body.innerText"), "first");
    host.settle();
    EXPECT_THAT(window.texts(), testing::ElementsAre("next"));
}

TEST(HostLoader, ADeclinedLoadFallsBackToTheSynchronousCallbacks) {
    enum class Reply { Answer, Silence, Decline };
    static std::atomic<Reply> reply;
    static std::atomic<int32_t> released_token;
    RecordingHost host([](OvHostCallbacks& table) {
        table.request_load_sync = [](uint32_t, const char*, uint32_t loader, uint32_t request) {
            // Answer replies and accepts, Silence accepts without a reply, and Decline replies but
            // then returns false. The declined load ends as "0:file", once, so its early "at once"
            // does not count.
            if (reply != Reply::Silence) answer(loader, request, "at once");
            return reply != Reply::Decline;
        };
        table.load_file = [](uint32_t, const char*, OvHostBuffer* buffer) {
            *buffer = {new char[4]{'f', 'i', 'l', 'e'}, 4};
            // The token comes back to unload_file, which frees the array that load_file made; the
            // memory stays the host's own.
            return 77;
        };
        table.unload_file = [](uint32_t, const char*, int32_t token, OvHostBuffer* buffer) {
            delete[] static_cast<char*>(buffer->data);
            released_token = token;
        };
    });
    std::vector<std::string> results;
    for (Reply each : {Reply::Answer, Reply::Silence, Reply::Decline}) {
        reply = each;
        start_load(results);
        // Each load must finish before reply changes, since the callback reads it only when the
        // load reaches it.
        host.settle();
    }
    EXPECT_THAT(results, testing::ElementsAre("0:at once", "404:null", "0:file"));
    EXPECT_EQ(released_token, 77);
}

TEST(FileHelpers, ReadAWholeFile) {
    RecordingHost host;
    const std::string path = host.writable_path + "/file";
    OvHostBuffer buffer{};
    // A file not yet written, a directory and a null path all fail with 0, and what the buffer
    // then holds is nothing that can be given back.
    for (const char* bad : {path.c_str(), host.writable_path.c_str(), static_cast<const char*>(nullptr)}) {
        EXPECT_EQ(OvLoadFile(bad, &buffer), 0);
        EXPECT_FALSE(OvUnloadFile(buffer.data));
    }
    // The explicit length keeps the zero byte inside the first text. The empty file counts as
    // loaded too, and its buffer has to be given back like any other.
    for (const std::string& bytes : {std::string("a\0b", 3), std::string()}) {
        ASSERT_TRUE(write_file(path, bytes));
        ASSERT_EQ(OvLoadFile(path.c_str(), &buffer), 1);
        EXPECT_EQ(std::string_view(static_cast<char*>(buffer.data), buffer.size), bytes);
        EXPECT_TRUE(OvUnloadFile(buffer.data));
        EXPECT_FALSE(OvUnloadFile(buffer.data)) << "given back twice";
    }
    int not_a_buffer = 0;
    // An address that OvLoadFile did not hand out is refused with false.
    EXPECT_FALSE(OvUnloadFile(&not_a_buffer));
}

}  // namespace
}  // namespace orvane::test
