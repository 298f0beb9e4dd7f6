// What no page can see of XMLHttpRequest and WebSocket: when they die, and what they tell native code.
#include <gmock/gmock.h>

#include <memory>

#include "core/helper/services/Container.h"
#include "core/net/INetService.h"
#include "core/net/WebSocket.h"
#include "core/net/XMLHttpRequest.h"
#include "support/LoopbackServers.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using net::WebSocket;
using net::XMLHttpRequest;
using testing::ElementsAre;
using testing::IsEmpty;

// Counts the script objects alive through the container's lifetime signals, so that a test can
// tell when native code lets go of them.
class NetObjects : public testing::Test {
protected:
    NetObjects() {
        const auto count = [this](auto*, LifeTimeArg phase) {
            alive += phase == LifeTimeArg::Constructed ? 1 : -1;
        };
        // Connected before any script creates an object; one made earlier would be missed here and
        // later bring the count below zero.
        Container::instance().sigOnXMLHttpRequestLifeTime.connect(count);
        Container::instance().sigOnWebSocketLifeTime.connect(count);
        window.eval("var http = '" + servers.http + "', ws = '" + servers.ws + "', log = []");
    }

    // Evaluates the condition anew at each poll, so side effects in it, such as a collection,
    // repeat until it holds.
    bool run_until(const std::string& condition) {
        return host->run_until([&] { return window.eval(condition) == "true"; });
    }

    // 100 transfers: stalled, half received, busy reporting, and sockets both open and in their handshake.
    void start_many_transfers() {
        // Each of the 20 rounds makes 3 requests and 2 sockets, 100 objects in all. The echo
        // sockets answer every message with another, so their traffic does not die down by itself.
        window.eval(R"(
            var sockets = [], replies = 0;
            for (let i = 0; i < 20; ++i) {
                for (const path of ['/answer?size=3000000', '/partial', '/stall']) {
                    const xhr = new XMLHttpRequest();
                    xhr.open('POST', http + path);
                    xhr.onprogress = xhr.upload.onprogress = () => xhr.readyState;
                    xhr.send('body');
                }
                for (const path of ['/echo', '/stall']) {
                    const socket = new WebSocket(ws + path);
                    socket.onopen = () => socket.send('again');
                    socket.onmessage = () => { ++replies; socket.send('again'); };
                    sockets.push(socket);
                }
            })");
        // One reply proves that a socket is open and busy before the caller ends everything.
        ASSERT_TRUE(run_until("replies > 0"));
        ASSERT_EQ(alive, 100);
    }

    // Declared before the host and so destroyed after it: objects that die with the host still
    // find the counter.
    int alive = 0;
    std::vector<std::string> heard;
    LoopbackServers servers;
    std::unique_ptr<RecordingHost> host = std::make_unique<RecordingHost>();
    TestWindow& window = host->show("<body></body>");
};

TEST_F(NetObjects, UnloadingEndsEveryTransfer) {
    start_many_transfers();
    window.load_html("<body></body>");
    // Checked before any frame runs: the objects must be gone when the load returns, not some time
    // later.
    EXPECT_EQ(alive, 0);
    // Gives late callbacks of the ended transfers a chance to show up as problems.
    host->run_frames(10);
    EXPECT_THAT(host->take_problems(), IsEmpty());
}

TEST_F(NetObjects, ShutdownEndsEveryTransfer) {
    start_many_transfers();
    host.reset();
    EXPECT_EQ(alive, 0);
}

TEST_F(NetObjects, DroppedRequestLivesUntilItsLastLoadend) {
    // The block leaves no global name for the request. push returns the new length: the first
    // loadend gets 2, which is below 4, and fetches again; the second gets 4 and stops.
    window.eval(R"({
        const xhr = new XMLHttpRequest();
        const fetch = (text) => { xhr.open('GET', `${http}/answer?delay=30&body=${text}`); xhr.send(); };
        const upload = xhr.upload;
        upload.onload = () => log.push(String(upload));
        xhr.onloadend = () => log.push(xhr.responseText) < 4 && fetch('second');
        fetch('first');
    })");
    // Collects at every poll while the delayed answer is pending. Only the running transfer can
    // keep the request alive until it reports.
    ASSERT_TRUE(run_until("std.gc(), log.length == 4"));
    EXPECT_EQ(window.eval("std.gc(), log.join()"),
              "[XMLHttpRequestUpload object],first,[XMLHttpRequestUpload object],second");
    EXPECT_EQ(alive, 0);
}

TEST_F(NetObjects, DroppedSocketIsCollectedAndClosed) {
    // Socket and handler refer to each other, so the collector has to break a cycle. An open
    // connection does not keep the socket alive, as a running transfer keeps a request.
    window.eval(
        "{ const socket = new WebSocket(ws + '/echo'); socket.onopen = () => log.push(socket.readyState); }");
    ASSERT_TRUE(run_until("log.length == 1"));
    window.eval("std.gc()");
    EXPECT_EQ(alive, 0);

    // Asks the server again and again until it counts no other connection, which shows that the
    // collected socket was closed at the peer too. Each counter reconnects only from its own
    // onclose, so that it does not count its predecessor.
    window.eval(R"(
        var others, counter;
        (function count() {
            counter = new WebSocket(ws + '/count');
            counter.onmessage = ({ data }) => { others = data; counter.close(); };
            counter.onclose = count;
        })())");
    EXPECT_TRUE(run_until("others == '0'"));
}

TEST_F(NetObjects, ObserversFollowARequest) {
    // Hooks in at construction, before the script can call open, so that no signal is missed.
    Container::instance().sigOnXMLHttpRequestLifeTime.connect(
        [this](XMLHttpRequest* request, LifeTimeArg phase) {
            if (phase == LifeTimeArg::Destroyed) return;
            request->sigOnOpen.connect([this](auto*, const net::RequestMessage& message) {
                heard.push_back(std::string(message.method).append(" ").append(message.url));
            });
            request->sigOnSend.connect([this](auto*, auto headers, auto body, auto) {
                heard.push_back(std::string(headers).append(body));
            });
            request->sigOnLoad.connect([this](auto*, auto headers, auto body) {
                // Keeps the status line up to "OK", which leaves "HTTP/1.1 200 ", and drops the
                // headers after it.
                heard.push_back(std::string(headers.substr(0, headers.find("OK"))).append(body));
            });
            request->sigOnFail.connect([this](auto*, auto reason) { heard.emplace_back(reason); });
        });
    window.eval(R"(
        var xhr = new XMLHttpRequest();
        xhr.open('post', http + '/mirror');
        xhr.setRequestHeader('X-Name', 'value');
        xhr.send('body'))");
    ASSERT_TRUE(run_until("xhr.readyState == 4"));
    // The request is already complete, yet observers still hear "abort" through the failure
    // signal.
    window.eval("xhr.abort()");
    EXPECT_THAT(heard, ElementsAre("POST " + servers.http + "/mirror", "X-Name: value\nbody",
                                   "HTTP/1.1 200 body", "abort"));
}

TEST_F(NetObjects, NativeSocketSpeaksThroughItsSignals) {
    ObjectPtr<WebSocket> socket = WebSocket::create({.url = servers.ws + "/echo"});
    socket->sigOnError.connect([this](auto*, auto message) { heard.emplace_back(message); });
    socket->sigOnOpen.connect([](WebSocket* self) { self->send_binary("bytes"); });
    socket->sigOnMessage.connect([this](WebSocket* self, auto data, net::WS_FrameType type) {
        EXPECT_EQ(type, net::WS_FrameType::Binary);
        heard.emplace_back(data);
        self->close();
    });
    socket->sigOnClose.connect([&](auto*, int32_t code, auto, bool) {
        heard.push_back(std::to_string(code));
        // Drops the test's reference while the socket is still emitting this signal, so the object
        // must outlast its own callback.
        socket.reset();
    });
    // Refused with an error instead of being queued until the socket opens.
    socket->send_binary("too early");
    EXPECT_TRUE(host->run_until([&] { return alive == 0 && !socket; }));
    EXPECT_THAT(heard,
                ElementsAre("WebSocket::Send failed, call send before connect Success", "bytes", "1000"));
}

TEST_F(NetObjects, BothFailWithoutANetworkService) {
    Container::instance().set_service<net::INetService>(nullptr);
    // The handler is attached after the constructor has failed to connect, so the error has to
    // wait for a frame; reported at once, it would be lost. The request just returns to its unsent
    // state, with status 0 and no text.
    EXPECT_EQ(window.eval(R"(
        var socket = new WebSocket(ws), xhr = new XMLHttpRequest();
        socket.onerror = ({ data }) => log.push(socket.readyState, data);
        std.gc();
        xhr.open('GET', http);
        xhr.setDebugMode(true);
        xhr.send();
        xhr.abort();
        JSON.stringify([xhr.readyState, xhr.status, xhr.responseText, xhr.responseURL, xhr.getDebugMsg()]))"),
              R"([0,0,null,"",""])");
    host->run_frames();
    EXPECT_EQ(window.eval("log.join()"), "3,ws connect failed, netService is null");
}

}  // namespace
}  // namespace orvane::test
