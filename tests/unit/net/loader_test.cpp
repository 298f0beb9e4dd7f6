/*
 * Runs loads against local test servers and checks the result that the caller, the window or the
 * request log gets. A load goes through the shared service, so settings made by a script in one
 * window, such as the HTTP version, show in later loads. Completions come while the host runs
 * frames, and the later tests depend on that: they check the order of completions, workers waiting
 * for an answer, and requests still open at shutdown. Failures are told by one number, an HTTP
 * status or a curl error code.
 */
#include <atomic>

#include "NetTest.h"
#include "core/helper/tasks/AsynQueue.h"
#include "support/Environment.h"

namespace orvane::test {

using HttpLoader = NetTest;

TEST_F(HttpLoader, KeepsWholeHeaderValuesOfTheLastResponse) {
    const std::string last = raw_answer("HTTP/1.1 200 OK\nExpires:Sun, 06 Nov 1994 08:49:37 GMT \n\nhello");
    const Loaded direct = load(last);
    EXPECT_EQ(direct.body(), "hello");
    // The value has colons of its own, so the header is split at the first one only. The space at
    // its end is dropped.
    EXPECT_EQ(direct.header("Expires"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(direct.header("http_status_code"), "200");

    const Loaded moved =
        load(answer("status=301&header=Cache-Control:max-age=600&header=Location:/answer?body=new"));
    EXPECT_EQ(moved.body(), "new");
    // The redirect's Cache-Control must not pass for one of the final answer, or that would be
    // kept for 600 seconds.
    EXPECT_EQ(moved.header("Cache-Control"), "");
}

TEST_F(HttpLoader, ReportsWhyALoadFailed) {
    // The first two are statuses, and even a 204 gives no stream. The others are curl's codes,
    // such as 7 for a refused connection, 18 for a body cut short, 60 for a certificate that fails
    // its check and 47 for too many redirects. The redirect to a file ends in 1, an unsupported
    // protocol, although the file exists.
    const std::pair<std::string, int> cases[] = {
        {answer("status=404&body=no"), 404},
        {answer("status=204"), 204},
        {refused("http"), 7},
        {servers.http + "/cut", 18},
        {servers.https + "/echo", 60},
        {servers.http + "/loop", 47},
        {servers.http + "/redirect?to=file://" ORVANE_SOURCE_DIR "/README.md", 1},
        {servers.http + "/echo\r\nInjected: 1", 43},
    };
    for (const auto& [url, code] : cases) {
        const Loaded loaded = load(url);
        EXPECT_EQ(loaded.code, code) << url;
        EXPECT_EQ(loaded.stream, nullptr) << url;
    }
    TestWindow& window = host->create_window();
    window.load_url((servers.http + "/missing.html").c_str());
    window.load_url((servers.http + "/loop").c_str());
    EXPECT_THAT(window.load_codes, ElementsAre(404, 47));
}

// The bound is that of an unpacked body, and only the load that meets it fails.
TEST_F(HttpLoader, ABodyWithoutEndFailsItsOwnLoadAlone) {
    const Loaded endless = load(servers.http + "/endless");
    EXPECT_EQ(endless.code, 63);
    EXPECT_EQ(endless.stream, nullptr);
    TestWindow& window = host->create_window();
    window.load_url((servers.http + "/endless").c_str());
    EXPECT_THAT(window.load_codes, ElementsAre(63));
    // The failed load must leave the service able to answer the next one.
    EXPECT_EQ(load(answer("body=after")).body(), "after");
}

TEST_F(HttpLoader, AcceptsATrustedCertificateForItsOwnNameOnly) {
    trusted_certificate = servers.certificate_file;
    EXPECT_EQ(load(servers.https + "/answer?body=secret").body(), "secret");
    // The same server and certificate under another name: trust in the certificate is not enough,
    // the name has to match as well.
    EXPECT_EQ(load(string_replace_all(servers.https, "localhost", "127.0.0.1") + "/echo").code, 60);
}

TEST_F(HttpLoader, SendsWhatTheWindowHasSet) {
    TestWindow& window = host->show("<body>");
    const std::string echo = servers.http + "/echo";
    EXPECT_THAT(load(echo, 99).body(), HasSubstr(R"("user-agent":"Orvane/)"));

    // The echo address is loaded repeatedly below, and each load has to reach the server to show
    // the current headers.
    OvSetHttpCacheEnable(false);
    window.eval("navigator.userAgent = 'Tester'; setNetReferer('http://from/'); netEncodingMode = 'br'");
    const std::string request = load(echo, window.id).body();
    EXPECT_THAT(request, HasSubstr(R"("user-agent":"Tester")"));
    EXPECT_THAT(request, HasSubstr(R"("referer":"http://from/")"));
    // An encoding that the decoder cannot unpack is not offered to the server.
    EXPECT_THAT(request, Not(HasSubstr("accept-encoding")));

    window.eval("netEncodingMode = 'gzip'; netTimeout = 3; netThreadMode = 0; httpVersion = 2");
    EXPECT_EQ(load(servers.http + "/gzip?body=packed").body(), "packed");
    EXPECT_EQ(load(answer("header=Content-Encoding:gzip")).body(), "");
    EXPECT_EQ(load(answer("body=x&header=Content-Encoding:br")).code, 61);
    // 128 MiB and one byte of zeros pack into very little, so the bound has to count unpacked
    // bytes. The next line exceeds the header's bound instead, with a name of 1 MiB, and gets the
    // same code.
    EXPECT_EQ(load(servers.http + "/gzip?zeros=" + std::to_string((128 << 20) + 1)).code, 63);
    EXPECT_EQ(load(servers.http + "/gzip?name=" + std::to_string(1 << 20)).code, 63);
    EXPECT_EQ(
        std::tuple(service().get_net_timeout(), service().get_thread_mode(), service().get_http_version()),
        std::tuple(3.0, 0u, 2u));

    // A line break would split the header: the load goes on without it.
    for (const auto& [script, kept, left_out] : {
             // The script turns the escaped sequence into a real line break, which would make "B:
             // 1" a header of its own. The echo would then list it as "b".
             std::tuple{"setNetReferer('a\\nB: 1')", R"("user-agent":"Tester")", R"("referer")"},
             std::tuple{"setNetReferer('a'); navigator.userAgent = 'a\\rB: 1'", R"("referer":"a")",
                        R"("user-agent")"},
         }) {
        // The window keeps its settings between the rounds, so the second script first replaces
        // the broken referer.
        window.eval(script);
        const Loaded loaded = load(echo, window.id);
        EXPECT_EQ(loaded.code, 0) << script;
        EXPECT_THAT(loaded.body(), AllOf(HasSubstr(kept), Not(HasSubstr(left_out)), Not(HasSubstr(R"("b")"))))
            << script;
    }
}

TEST_F(HttpLoader, AnHttpVersionThatCurlRefusesIsLeftOutOfEveryLoad) {
    TestWindow& window = host->show("<body>");
    const std::string page = servers.http + "/pages/http/resources.html";
    for (const char* version : {"30", "99"}) {
        // Set in one window, but tried by a load without a window and by another window's page,
        // since the setting is shared.
        window.eval(std::string("httpVersion = ") + version);
        EXPECT_EQ(load(answer("body=still")).body(), "still") << version;
        TestWindow& other = host->create_window();
        other.load_url(page.c_str());
        EXPECT_THAT(other.load_codes, ElementsAre(0)) << version;
    }
}

TEST_F(HttpLoader, ASlowAnswerHoldsUpOthersOnlyUnderAConnectionLimit) {
    loads().loadAsync(0, Uri(servers.http + "/stall"), [](auto...) {});
    EXPECT_EQ(load(answer("body=quick")).body(), "quick");

    {
        // The variable is gone again when this block ends, so the limit has to be picked up while
        // the page loads.
        const ScopedEnvironment limit("OV_NET_MAX_HOST_CONNECTIONS", "1");
        host->files["unity://ui/page.html"] = "<body>";
        host->create_window().load_url("unity://ui/page.html");
    }

    trusted_certificate = servers.certificate_file;
    bool slow_one_ended = false;
    service().set_http_version(2);  // HTTP/1.1, so that nothing waits to share a connection.
    loads().loadAsync(0, Uri(servers.https + "/answer?delay=300"), [&](auto...) { slow_one_ended = true; });
    // With one connection allowed, this request waits until the one delayed by 300 milliseconds is
    // finished. Without the limit it would return first and the flag would still be false.
    load(servers.https + "/answer");
    EXPECT_TRUE(slow_one_ended);
}

TEST_F(HttpLoader, WithNothingInFlightTheFrameCostsNothing) {
    load(answer("body=done"));
    load(refused("http"));
    // Lets the leftovers of both loads, the good and the failed one, settle before allocations are
    // counted. Where no count is available, the check passes.
    host->run_frames(3);
    EXPECT_EQ(count_heap_allocations([&] { host->run_frames(10); }).value_or(0), 0u);
}

TEST_F(HttpLoader, LogsEachAddress) {
    const std::string found = answer("size=300000"), unreachable = refused("http");
    load(found);
    load(unreachable);
    net::RequestLog log = service().get_request_log();
    const auto figures = [&](const std::string& url) {
        const net::RequestLogEntry& entry = log.entries[url];
        // The last figure tells that the load was closed, which holds for a failed one too, though
        // it has no status and no bytes.
        return std::tuple(entry.status, entry.received, entry.size, entry.end_time > entry.start_time);
    };
    EXPECT_EQ(figures(found), std::tuple(200u, 300000u, 300000u, true));
    EXPECT_EQ(figures(unreachable), std::tuple(0u, 0u, 0u, true));
    EXPECT_EQ(log.start_time, log.entries[found].start_time);
}

TEST_F(HttpLoader, ASynchronousLoadCompletesNoOtherLoadEvenFromACompletion) {
    std::vector<std::string> order;
    loads().loadAsync(0, Uri(answer("body=first")), [&](auto...) {
        loads().loadAsync(0, Uri(answer("body=other")), [&](auto...) { order.push_back("other"); });
        // The other answer has about 100 milliseconds to arrive while this load waits. Its
        // completion must still be held back until the synchronous load has returned, hence "sync"
        // before "other".
        order.emplace_back(loads().loadSync(0, Uri(answer("body=sync&delay=100")))->view());
    });
    host->run_until([&] { return order.size() == 2; });
    EXPECT_THAT(order, ElementsAre("sync", "other"));
    EXPECT_EQ(loads().loadSync(0, Uri(refused("http"))), nullptr);
}

TEST_F(HttpLoader, ServesWorkersAndReleasesThemAtShutdown) {
    std::atomic<int> started = 0;
    std::string body;
    const auto load_on_worker = [&](const std::string& url) {
        // The worker blocks in loadSync while the ticks below drive the transfer. The counter is
        // atomic because workers raise it, and the manager is looked up before the task is handed
        // over.
        AsynQueue::addTask<ObjectPtr<DataStream>>(
            [&started, manager = &loads(), url] {
                ++started;
                return manager->loadSync(0, Uri(url));
            },
            [&](ObjectPtr<DataStream> stream) { body = Loaded{stream}.body(); }, url);
    };
    load_on_worker(answer("body=worked"));
    // This worker never gets its answer and still waits in loadSync when the host is destroyed.
    load_on_worker(servers.http + "/stall");
    while (body.empty() || started < 2) OvTickPlugin(0);
    EXPECT_EQ(body, "worked");

    // Each callback keeps a copy of the pointer. After the shutdown a value of false shows that no
    // callback ran, and a count of 1 that all 100 copies were released.
    const auto held = std::make_shared<bool>(false);
    for (int i = 0; i < 100; ++i)
        loads().load(0, Uri(servers.http + "/partial"), [held](auto...) { *held = true; });
    for (int i = 0; i < 10; ++i) OvTickPlugin(0);
    host.reset();
    EXPECT_FALSE(*held);
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace orvane::test
