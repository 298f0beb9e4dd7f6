#include "NetTest.h"
#include "platform/files.h"
#include "support/Patterns.h"

#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace orvane::test {

// The transport under XMLHttpRequest. The pages in tests/pages/net cover what scripts see of it.
class RequestTransport : public NetTest {
protected:
    using Transport = net::IXMLHttpRequest;

    static void note(Transport* from, const std::string& event) {
        *static_cast<std::string*>(from->get_user_data()) += event + ';';
    }

    void start(const char* method, const std::string& url, std::string_view body = {}) {
        transport->open({.method = method, .url = url});
        transport->send(body);
    }
    std::string run(const char* method, const std::string& url, std::string_view body = {}) {
        start(method, url, body);
        host->run_until([&] { return !events.empty(); });
        return std::exchange(events, {});
    }
    std::string response() const { return std::string(transport->get_response_data()); }
    // Runs until the transport reports, and returns the most that the body grew by in one frame. Polled at
    // the host's pace: a count of bare ticks runs out before a busy machine has sent it all.
    size_t most_body_a_frame() {
        size_t size = 0, most = 0;
        host->run_until([&] {
            const size_t now = transport->get_response_data().size();
            most = std::max(most, now - std::exchange(size, now));
            return !events.empty();
        });
        return most;
    }

    // Notes its events in `events`.
    static ObjectPtr<Transport> make_transport(std::string& events) {
        const ObjectPtr<Transport> transport = service().create_xml_http_request({
            .error = [](Transport* from, const char* text) { note(from, text); },
            .load = [](Transport* from) { note(from, "load"); },
            .loadend = [](Transport* from) { note(from, "end"); },
        });
        transport->set_user_data(&events);
        return transport;
    }

    std::string events;
    const ObjectPtr<Transport> transport = make_transport(events);
};

TEST_F(RequestTransport, ReachesOnlyHttpAndFiles) {
    for (const std::string& url : {servers.ws + "/echo", refused("tcp"), refused("ftp"), refused("gopher")}) {
        EXPECT_THAT(run("PUT", url), StartsWith(R"({"curlcode":"1","message":"Protocol \")")) << url;
    }
    // A buffer size that curl would correct is corrected for a file too.
    for (const int32_t buffer_size : {0, -1, 1}) {
        transport->set_curl_easy_opt(98, buffer_size);
        EXPECT_EQ(run("GET", "file://" ORVANE_SOURCE_DIR "/tests/unit/net/NetTest.h"), "load;end;");
        EXPECT_THAT(response(), HasSubstr("class NetTest"));
    }
}

// Only a regular file that fits in a body is read: a device may never end, and a pipe that nobody writes
// would hold the read, and the game with it, for good. The name is taken as curl decodes it.
TEST_F(RequestTransport, ReadsOnlyRegularFilesWithinTheBound) {
#ifdef _WIN32
    GTEST_SKIP() << "the system makes no pipes among files, and has no /dev";
#else
    const std::string pipe = host->writable_path + "/pipe", longest = host->writable_path + "/longest";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& url : {"file://" + pipe, "file://" + host->writable_path + "/p%69pe",
                                   std::string("file:///dev/zero"), "file://" + host->writable_path}) {
        EXPECT_THAT(run("GET", url), StartsWith(R"({"curlcode":"37",)")) << url;
    }
    // Made without writing its bytes.
    ASSERT_TRUE(write_file(longest, ""));
    std::filesystem::resize_file(longest, kLongestBody + 1);
    EXPECT_THAT(run("GET", "file://" + longest), StartsWith(R"({"curlcode":"63",)"));
#endif
}

// What is read is the file that was checked, whatever is put in its place meanwhile: here a local process
// puts a pipe and a regular file on the name in turn, and no request may wait for the pipe's writer.
TEST_F(RequestTransport, ReadsTheFileThatItChecked) {
#ifdef _WIN32
    GTEST_SKIP() << "the system makes no pipes among files";
#else
    const std::string name = host->writable_path + "/swapped", pipe = name + ".pipe", file = name + ".file";
    const std::string body(100'000, 'f'), original = name + ".original";
    ASSERT_TRUE(write_file(original, body));
    const pid_t test = getpid(), swapper = fork();
    ASSERT_NE(swapper, -1);
    if (swapper == 0) {
        // Only calls that are safe in the child of a process with threads, until the test is gone. Each
        // stays on the name about as long as the other.
        const timespec pause{.tv_sec = 0, .tv_nsec = 50'000};
        while (getppid() == test) {
            mkfifo(pipe.c_str(), 0600);
            rename(pipe.c_str(), name.c_str());
            nanosleep(&pause, nullptr);
            link(original.c_str(), file.c_str());
            rename(file.c_str(), name.c_str());
            nanosleep(&pause, nullptr);
        }
        _exit(0);
    }
    std::string seen[4];
    std::vector<ObjectPtr<Transport>> readers;
    for (std::string& events : seen) readers.push_back(make_transport(events));
    int loaded = 0, refused = 0;
    for (int round = 0; round < 100; ++round) {
        for (const ObjectPtr<Transport>& reader : readers) {
            reader->open({.method = "GET", .url = "file://" + name});
            reader->send({});
        }
        host->run_until([&] { return std::ranges::none_of(seen, &std::string::empty); });
        for (size_t index = 0; index < readers.size(); ++index) {
            const std::string events = std::exchange(seen[index], {});
            if (events == "load;end;") {
                ++loaded;
                EXPECT_TRUE(readers[index]->get_response_data() == body);
            } else {
                ++refused;
                EXPECT_THAT(events, StartsWith(R"({"curlcode":"37",)"));
            }
        }
    }
    kill(swapper, SIGKILL);
    waitpid(swapper, nullptr, 0);
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
#endif
}

// A PUT writes a regular file, or a new one, and nothing else: opening a pipe that nobody reads for writing
// would hold the game for good.
TEST_F(RequestTransport, WritesOnlyRegularFilesOrNewOnes) {
#ifdef _WIN32
    GTEST_SKIP() << "the system makes no pipes among files";
#else
    const std::string pipe = host->writable_path + "/pipe", file = host->writable_path + "/put";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& url : {"file://" + pipe, "file://" + host->writable_path}) {
        EXPECT_THAT(run("PUT", url, "body"), StartsWith(R"({"curlcode":"23",)")) << url;
    }
    for (const char* body : {"new", "again"}) {
        EXPECT_EQ(run("PUT", "file://" + file, body), "load;end;");
        EXPECT_EQ(read_file(file), body);
    }
#endif
}

TEST_F(RequestTransport, APutIsSentAgainAfterARedirect) {
    const std::string body = std::string(200'000, 'a') + "end";
    EXPECT_EQ(run("PUT", answer("status=307&header=Location:/mirror"), body), "load;end;");
    EXPECT_TRUE(response() == body);
    EXPECT_EQ(transport->get_effective_url(), servers.http + "/mirror");
}

TEST_F(RequestTransport, CompressesBodiesInTheEncodingMode) {
    const std::string body(1000, 'a');
    transport->set_request_header("Content-Type", "text/plain");
    for (const std::string mode : {"gzip", "deflate"}) {
        service().set_encoding_mode(mode);
        run("POST", servers.http + "/echo", body);
        EXPECT_THAT(response(), HasSubstr(R"("content-type":"application/)" + mode));
        EXPECT_THAT(response(), ContainsPattern(R"("size":[0-9]{2},"body":"a{1000}")"));
    }
}

TEST_F(RequestTransport, AbortSilencesATransferWhoseEndIsAlreadyQueued) {
    start("GET", answer("body=first"));
    host->run_until([&] { return transport->get_status_code() == 200; });
    transport->abort();
    host->run_frames(3);
    EXPECT_EQ(events, "");
    EXPECT_EQ(run("GET", answer("body=second")), "load;end;");
    EXPECT_EQ(response(), "second");

    start("GET", servers.http + "/stall");
    service().destroy_xml_http_request(transport);
    host->run_frames();
    EXPECT_EQ(transport->ref_count(), 1u);
}

// With no time for the network in a frame, each frame unpacks a little of a packed answer.
TEST_F(RequestTransport, UnpacksAPieceAFrameAndFailsPastItsBound) {
    constexpr size_t kSize = 32 << 20;
    service().set_encoding_mode("gzip");
    service().set_net_timeout(0);
    start("GET", servers.http + "/gzip?zeros=" + std::to_string(kSize));
    EXPECT_LE(most_body_a_frame(), 1u << 20);
    EXPECT_EQ(std::exchange(events, {}), "load;end;");
    EXPECT_EQ(transport->get_response_data().size(), kSize);

    service().set_net_timeout(1);
    const std::string bomb = servers.http + "/gzip?zeros=" + std::to_string((128 << 20) + 1);
    EXPECT_EQ(run("GET", bomb), R"({"curlcode":"63","message":"Maximum file size exceeded"};end;)");
    service().set_encoding_mode("");
}

// However small its pieces, a body is taken in as the frame has time, and curl keeps the rest meanwhile. With
// no time, a frame takes one piece, and curl hands over no more than 16 KiB at once.
TEST_F(RequestTransport, TakesInABodyOfOneByteChunksAsTheFrameHasTime) {
    constexpr size_t kSize = 3'000'000, kMostAFrame = 32 << 10;
    service().set_net_timeout(0);
    start("GET", servers.http + "/trickle?size=" + std::to_string(kSize));
    EXPECT_LE(most_body_a_frame(), kMostAFrame);
    service().set_net_timeout(1);
    EXPECT_EQ(events, "load;end;");
    EXPECT_EQ(transport->get_response_data().size(), kSize);
}

TEST_F(RequestTransport, AFailedSetUpHasNoLoadEnd) {
    transport->set_curl_easy_opt(10002, 1);
    EXPECT_EQ(run("GET", servers.http + "/echo"), R"({"curlcode":"100","message":""};)");
}

TEST_F(RequestTransport, AnHttpVersionThatCurlRefusesIsLeftOutUnlessTheRequestAsksForIt) {
    service().set_http_version(30);
    EXPECT_EQ(run("GET", answer("body=sent")), "load;end;");
    transport->set_curl_easy_opt(84, 30);
    EXPECT_EQ(run("GET", answer("body=sent")), R"({"curlcode":"100","message":""};)");
    service().set_http_version(0);
}

}  // namespace orvane::test
