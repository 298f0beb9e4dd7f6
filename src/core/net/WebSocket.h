// A WebSocket connection, for page scripts and for native code. Main thread only.
//
// What the transport reports waits for the end of the frame; then the signal is emitted, and after it the
// script event. Nothing keeps a socket alive but its holders: one that script has dropped is collected, and
// that closes it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/public/Signal.h"
#include "core/net/IWebSocket.h"
#include "core/script/EventTarget.h"

namespace orvane {
class H5Window;
}
namespace orvane::script {
class CallStack;
}

namespace orvane::net {

// The opcodes of these frames.
enum class WS_FrameType : uint8_t { Text = 1, Binary = 2 };

class WebSocket final : public EventTarget {
public:
    OV_SCRIPT_CLASS(WebSocket);

    enum class ReadyState : uint32_t { Connecting, Open, Closing, Closed };

    struct Options {
        std::string url;
        std::string protocols;  // The sub-protocols to ask for, joined by commas.
        std::string address;    // A fixed address for the URL's host.
        int32_t option = 0;     // Handed on to the transfer.
    };

    // The socket starts to connect at the end of the frame.
    static ObjectPtr<WebSocket> create(Options options);
    explicit WebSocket(Options options) : options_(std::move(options)) {}
    ~WebSocket() override;

    // The host "0.0.0.0" with a port stands for the page's own host, and is replaced on connecting.
    const std::string& url() const { return options_.url; }
    // A socket that script has never seen does not turn Closed with its connection: only sigOnClose tells.
    ReadyState ready_state() const { return ready_state_; }

    // Unlike script's messages, these do not pass sigOnSend.
    void send_binary(std::string_view bytes);
    void close();

    bool release() override;
    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;

    // Observers learn of new sockets from Container::sigOnWebSocketLifeTime. The texts are valid during the
    // call.
    Signal<WebSocket*> sigOnOpen;
    Signal<WebSocket*, std::string_view /*data*/, WS_FrameType> sigOnMessage;
    Signal<WebSocket*, std::string_view /*data*/, WS_FrameType> sigOnSend;
    Signal<WebSocket*, int32_t /*code*/, std::string_view /*reason*/, bool /*was_clean*/> sigOnClose;
    Signal<WebSocket*, std::string_view /*message*/> sigOnError;

private:
    using Task = std::function<void(WebSocket&)>;

    static ObjectPtr<WebSocket> construct(script::CallStack& frame);
    void connect(const H5Window* window);
    // Closes the connection, now or as soon as it opens, and hears no more of it.
    void abandon_transport();
    void send(JSContext* ctx, JSValueConst data);
    void send_message(std::string_view data, WS_FrameType type);

    // Runs `task` at the end of the frame, if the socket still exists by then.
    void defer(Task task);
    // The same for a report of the transport, which lapses when that is abandoned.
    static void defer_report(IWebSocket* transport, Task report);
    static WebSocketParams transport_callbacks();

    void on_open();
    void on_message(std::string_view data, WS_FrameType type);
    void on_error(std::string_view message);
    void on_close(int32_t code, std::string_view reason, bool was_clean);
    void fire_data_event(const char* zone, std::string_view key, std::string_view data, WS_FrameType type);

    Options options_;
    ObjectPtr<IWebSocket> transport_;  // Null until connect().
    ReadyState ready_state_ = ReadyState::Connecting;
    bool instant_echo_ = false;  // Only script uses it.
};

}  // namespace orvane::net
