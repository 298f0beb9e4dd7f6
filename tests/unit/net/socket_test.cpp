/*
 * Drives the service's web sockets and TCP sockets against loopback servers and compares what
 * their callbacks report. Each callback appends a short string to one shared list, and the tests
 * run the host until enough strings have gathered, then take them all. Order therefore matters:
 * events left behind by one step would be counted in the next. The closing test needs no network
 * and reads frame envelopes straight from bytes.
 */
#include "NetTest.h"
#include "net/LibCurlService.h"
#include "net/curl/frame_envelope.h"

namespace orvane::test {

using namespace std::string_literals;

class Sockets : public NetTest {
protected:
    // The list is static and outlives each fixture, so what the previous test left must go before
    // this one counts.
    Sockets() { events.clear(); }

    // Overwrites the url and the four callbacks in `params`, so callers set only the other fields.
    // The caller owns the socket: one that is not kept closes by itself.
    ObjectPtr<net::IWebSocket> open(const std::string& url, net::WebSocketParams params = {},
                                    const char* proxy = "") {
        params.url = url;
        // The callbacks capture nothing, which lets them run for a socket that outlives the host.
        params.on_open = [](net::IWebSocket*) { events.push_back("open"); };
        params.on_message = [](net::IWebSocket*, const net::WebSocketMessage& message) {
            events.push_back((message.is_text ? "text " : "binary ") + std::string(message.data));
        };
        params.on_error = [](net::IWebSocket*, const char* text) { events.push_back("error "s + text); };
        params.on_close = [](net::IWebSocket*, int32_t code, const char* reason, int32_t) {
            // An empty reason leaves a trailing space, hence expectations such as "close 1000 ".
            events.push_back(string_format("close %d %s", code, reason));
        };
        const ObjectPtr<net::IWebSocket> socket = service().create_web_socket(params);
        socket->set_host_address(proxy);
        socket->connect();
        return socket;
    }

    ObjectPtr<net::ITcpSocket> tcp_socket(uint32_t prefix_size) {
        return service().create_tcp_socket(
            {[](net::ITcpSocket*, bool connected) { events.push_back(connected ? "connected" : "failed"); },
             [](net::ITcpSocket*, bool) { events.push_back("closed"); },
             [](net::ITcpSocket*, std::string_view bytes) { events.emplace_back(bytes); }},
            prefix_size);
    }

    // The next `count` events, with any that follow closely.
    std::vector<std::string> take(size_t count) {
        // The result is ignored: if too few events come, the short list fails the caller's
        // comparison.
        host->run_until([&] { return events.size() >= count; });
        // Extra frames bring out surplus events, so a close reported twice makes the list too long
        // instead of slipping into the next take.
        host->run_frames(5);
        return std::exchange(events, {});
    }

    inline static std::vector<std::string> events;
};

TEST_F(Sockets, MessagesKeepTheirKindOrderAndBytes) {
    trusted_certificate = servers.certificate_file;
    // More than the system's socket buffers take at once.
    std::string large(6 << 20, '\0');
    // 251 shares no factor with the usual block sizes, so a lost or repeated block shows. Without
    // one block of 4096 bytes, what follows is off by 4096 % 251 = 80.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251);

    for (const std::string& origin : {servers.ws, servers.wss}) {
        const auto socket = open(origin + "/echo");
        // Sent before the handshake is done: the message must wait and go out after "open".
        socket->send("early", net::WebSocketFrameType::Text);
        EXPECT_THAT(take(2), ElementsAre("open", "text early"));

        // Three sends and a close with no frame run in between. The close must not overtake the
        // queued messages, so all three echoes come first.
        socket->send(large, net::WebSocketFrameType::Binary);
        socket->send("", net::WebSocketFrameType::Text);
        socket->send("libcurlwebsocket and more than an envelope", net::WebSocketFrameType::Text);
        socket->close();
        const std::vector<std::string> expected = {
            "binary " + large, "text ", "text libcurlwebsocket and more than an envelope", "close 1000 "};
        // EXPECT_TRUE keeps a mismatch from printing six megabytes.
        EXPECT_TRUE(take(4) == expected) << origin;

        socket->connect();
        // A second connect during the handshake is refused at once, which is why its error
        // precedes "open", and it leaves the first attempt running.
        socket->connect();
        EXPECT_THAT(take(2), ElementsAre("error connect failed, WS_ReadyState invalid", "open"));
        socket->close();
        // Takes the close event, which would otherwise be counted for the next origin.
        take(1);
    }
}

TEST_F(Sockets, WhatThePeerDoesIsReported) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"/fragments", {"open", "text one two three", "text pong beat"}},
        {"/close?code=1001&reason=away", {"open", "close 1001 away"}},
        {"/close", {"open", "close 1005 "}},
        {"/cut", {"open", "close 1000 "}},
        {"/endless",
         {"open", "close 1009 ", "error libcurl return code[63], error msg[Maximum file size exceeded]"}},
        {"/endless-closed", {"open", "text 1009"}},
        {"/garbage",
         {"open", "close 1000 ",
          "error libcurl return code[56], error msg[Failure when receiving data from the peer]"}},
    };
    // Holds every socket to the end of the test. A dropped one would close and add its own event
    // to a later case.
    std::vector<ObjectPtr<net::IWebSocket>> sockets;
    for (const auto& [path, expected] : cases) {
        sockets.push_back(open(servers.ws + path));
        EXPECT_EQ(take(expected.size()), expected) << path;
    }
}

// The peer is told with a close frame of 1002 before the connection drops, whatever it did wrong.
TEST_F(Sockets, APeerThatBreaksTheProtocolIsToldSo) {
    // The length byte 7e announces a 16-bit length, 007e, which is 126: one more than a control
    // frame may carry. Each payload byte takes two hex digits, hence 2 * 126 zeros.
    const std::string long_payload = "7e007e" + std::string(2 * 126, '0');
    const std::pair<const char*, std::string> frames[] = {
        {"an unknown opcode", "8300"},
        {"a ping of 126 bytes", "89" + long_payload},
        {"a fragmented ping", "0900"},
        {"a fragmented pong", "0a00"},
        {"a close frame of 126 bytes", "88" + long_payload},
        {"a close frame of one byte", "880103"},
    };
    std::vector<ObjectPtr<net::IWebSocket>> sockets;
    for (const auto& [name, frame] : frames) {
        sockets.push_back(open(servers.ws + "/garbage?frame=" + frame));
        // The local side hears close 1000 and a receive error; the 1002 shows only at the peer, so
        // the next connection asks for it.
        EXPECT_THAT(take(3), ElementsAre("open", "close 1000 ", StartsWith("error libcurl return code[56]")))
            << name;
        sockets.push_back(open(servers.ws + "/garbage-closed"));
        EXPECT_THAT(take(2), ElementsAre("open", "text 1002")) << name;
    }
}

TEST_F(Sockets, AConnectionThatNeverOpensClosesAndThenFails) {
    // No certificate is trusted here, so the wss server that works in the first test now fails
    // with libcurl's code 60. Code 7 is a refused connection and 8 an unusable reply to the
    // handshake.
    const std::pair<std::string, int> cases[] = {{refused("ws"), 7},
                                                 {servers.wss + "/echo", 60},
                                                 {servers.ws + "/wrong-key", 8},
                                                 {servers.ws + "/missing", 8}};
    for (const auto& [url, code] : cases) {
        const auto socket = open(url);
        const std::string text = string_format("connect failed, libcurl return code[%d]", code);
        EXPECT_THAT(take(2), ElementsAre(StartsWith("close -1 " + text), StartsWith("error " + text))) << url;
    }
    open("http://localhost/");
    // The line break in the protocols fails when the option is set, before any handshake could
    // carry a second header.
    open(servers.ws + "/echo", {.protocols = "a\r\nInjected: 1"});
    EXPECT_THAT(take(2), ElementsAre("error connect failed, url schema is not ws or wss",
                                     "error connect failed, orvane_curl_easy_setopt error"));
}

TEST_F(Sockets, AStalledHandshakeTimesOut) {
    // Goes below the web socket to the request itself, where the connect timeout can be cut to 200
    // ms. The cast is unchecked and needs service() to be the libcurl one.
    auto& curl = static_cast<net::LibCurlService&>(service());
    const auto request = make_object<net::LibCurlRequest>(curl, Uri(servers.ws + "/stall"));
    const net::CurlDataFunction nothing = [](char*, size_t, size_t, void*) { return size_t{0}; };
    request->set(net::CurlOption::ReadFunction, nothing);
    request->set(net::CurlOption::WriteFunction, nothing);
    request->set(net::CurlOption::ConnectTimeoutMs, 200);
    curl.start(*request);
    curl.wait_for(*request);
    EXPECT_EQ(request->result, net::kCurlTimedOut);
}

TEST_F(Sockets, TheHandshakeCarriesTheParametersToAFixedAddressOrThroughAProxy) {
    // Names under .invalid never resolve, so a connection proves that the fixed address or the
    // proxy was used.
    const std::string peer = "game.invalid:" + Uri(servers.ws).port;
    const auto direct = open(
        "ws://" + peer + "/hello?a=1",
        {.protocols = "a,b", .referrer = "http://from/", .address = "127.0.0.1", .user_agent = "Tester"});
    const std::string hello = take(2).at(1);
    for (const std::string& part : {R"("url":"/hello?a=1")"s, R"("host":")" + peer, R"("protocol":"b")"s,
                                    R"("referer":"http://from/")"s, R"("user-agent":"Tester")"s}) {
        EXPECT_THAT(hello, HasSubstr(part));
    }

    // No fixed address this time: only the proxy can reach the peer. The protocol "undefined"
    // counts as none.
    const auto tunnelled = open("ws://" + peer + "/hello", {.protocols = "undefined"}, servers.http.c_str());
    EXPECT_THAT(take(2), ElementsAre("open", HasSubstr(R"("protocol":"")")));
    EXPECT_EQ(statuses_seen(), "CONNECT");
}

TEST_F(Sockets, ATransportIsFreedWithoutItsOwnerAndHarmlessWithoutItsService) {
    // The only owner is a temporary that dies with this statement, yet the transport lives long
    // enough to open and close properly.
    const WeakPtr<net::IWebSocket> abandoned = open(servers.ws + "/echo");
    EXPECT_TRUE(host->run_until([&] { return abandoned.expired(); }));
    EXPECT_THAT(take(2), ElementsAre("open", "close 1000 "));

    const auto survivor = open(servers.ws + "/close");
    const WeakPtr<net::IWebSocket> stalled = open(servers.ws + "/stall");
    take(2);
    host.reset();
    // The stalled handshake ends with the service and reports nothing, as the event list below
    // confirms.
    EXPECT_TRUE(stalled.expired());
    survivor->connect();
    // Reads the list directly, since take() needs the host that is gone.
    EXPECT_THAT(events, ElementsAre("error connect failed, libCurlService is null"));
}

TEST_F(Sockets, TcpReportsEachEndOnceAndConnectsAgain) {
    const auto socket = tcp_socket(0);
    socket->connect("127.0.0.1", servers.refused_port);
    EXPECT_THAT(take(1), ElementsAre("failed"));

    socket->send("early");
    socket->connect("127.0.0.1", servers.tcp_port);
    // Ignored while the first attempt is under way: neither "failed" nor a second "connected"
    // follows.
    socket->connect("127.0.0.1", servers.refused_port);
    EXPECT_THAT(take(2), ElementsAre("connected", "early"));
    socket->send("bye");
    EXPECT_THAT(take(1), ElementsAre("closed"));

    socket->connect("127.0.0.1", servers.tcp_port);
    EXPECT_THAT(take(1), ElementsAre("connected"));
    // Unlike the web socket, closing here drops what is still queued, so no echo precedes
    // "closed".
    socket->send("unsent");
    socket->close();
    EXPECT_THAT(take(1), ElementsAre("closed"));

    // Bytes queued for a connection that has ended do not reach the next one.
    socket->connect("127.0.0.1", servers.tcp_port);
    EXPECT_THAT(take(1), ElementsAre("connected"));
    socket->send("fresh");
    EXPECT_THAT(take(1), ElementsAre("fresh"));
    socket->close();
    take(1);
}

TEST_F(Sockets, TcpSendsLengthsBigEndianAndReadsThemLittleEndian) {
    // Read back the other way round, this length is 256; the rest of the bytes are framed by hand.
    const std::string first(256, 'a'), last(65536 - 256 - 4 - 9 - 4 - 7, 'z');
    // The total is 65536, sent big-endian as 00 01 00 00 and read little-endian as 256, the size
    // of `first`. The hand-made prefixes then give 0, 5 and 0xFEE8 = 65256, the size of `last`.
    // The final one promises 9 bytes but only 3 follow, so "cut" is never delivered.
    const std::string bytes =
        first + "\0\0\0\0"s + "\5\0\0\0hello"s + "\xE8\xFE\0\0"s + last + "\x09\0\0\0cut"s;
    const auto socket = tcp_socket(4);
    // The second round shows that the unfinished "cut" frame is forgotten on close and does not
    // shift the next connection's framing.
    for (int connection = 0; connection < 2; ++connection) {
        socket->connect("127.0.0.1", servers.tcp_port);
        // The count returned is that of the payload, without the four prefix bytes.
        ASSERT_EQ(socket->send(bytes), 0x00010000u);
        EXPECT_TRUE(take(5) == (std::vector<std::string>{"connected", first, "", "hello", last}))
            << connection;
        socket->close();
        EXPECT_THAT(take(1), ElementsAre("closed"));
    }
}

TEST(FrameEnvelopes, AreReadOnlyWhole) {
    using net::CloseStatus, net::FrameEnvelope, net::FrameOpcode;
    std::string piece(FrameEnvelope::kSize, '\0');
    FrameEnvelope{FrameOpcode::Close, true, 5}.write(piece.data());
    // Tries every length from the bare marker to one byte short of whole.
    for (size_t size = FrameEnvelope::kMarker.size(); size < piece.size(); ++size) {
        EXPECT_FALSE(FrameEnvelope::read(piece.substr(0, size))) << size;
    }
    const std::optional<FrameEnvelope> whole = FrameEnvelope::read(piece);
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::tuple(whole->opcode, whole->is_final, whole->length),
              std::tuple(FrameOpcode::Close, true, 5u));

    // A close payload too short for a code.
    EXPECT_EQ(CloseStatus::read("\x03").code, CloseStatus::kNotGiven);
}

}  // namespace orvane::test
