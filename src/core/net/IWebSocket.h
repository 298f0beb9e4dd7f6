// The transport under a WebSocket. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/public/km_object.h"

namespace orvane::net {

class IWebSocket;

enum class WebSocketFrameType : uint8_t { Text = 0, Binary = 1 };

struct WebSocketMessage {
    bool is_text = false;
    std::string_view data;  // Valid during the callback. May hold zero bytes.
};

// The transport copies the texts. For `protocols` and `address`, "undefined" counts as none.
//
// The callbacks run inside the network service's tick, or inside connect() when that cannot start. They must
// not run script; they may call send() and close(). A connection that never opened ends with on_close(-1) and
// then on_error; one that is dropped without a close frame ends with on_close(1000).
struct WebSocketParams {
    std::string_view url;
    std::string_view protocols;  // The sub-protocols to ask for, joined by commas.
    std::string_view referrer;
    std::string_view address;  // A fixed address for the URL's host.
    std::string_view user_agent;
    int32_t option = 0;  // Handed on to the transfer.

    void (*on_open)(IWebSocket*) = nullptr;
    void (*on_message)(IWebSocket*, const WebSocketMessage& message) = nullptr;
    void (*on_error)(IWebSocket*, const char* text) = nullptr;
    void (*on_close)(IWebSocket*, int32_t code, const char* reason, int32_t flag) = nullptr;
};

class IWebSocket : public ReferrenceObject<0> {
public:
    // The proxy, as "host:port", for the next connect().
    virtual void set_host_address(std::string_view proxy) = 0;
    virtual void connect() = 0;
    // Queues a message, in any state.
    virtual void send(std::string_view data, WebSocketFrameType type) = 0;
    // Sends the close code 1000. Does nothing unless the connection is open.
    virtual void close() = 0;
    // Whether the owner should report its script references to the collector.
    virtual bool allow_mark() const = 0;

    // The owner stores itself here, and clears it before it lets the transport go. A connection that opens
    // when its owner has let it go closes at once.
    void* owner = nullptr;
};

}  // namespace orvane::net
