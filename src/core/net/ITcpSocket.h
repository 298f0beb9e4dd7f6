// A raw TCP connection. Main thread only.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/public/km_object.h"

namespace orvane::net {

class ITcpSocket;

// All are called from a tick. An entry may be null.
struct TcpSocketCallbacks {
    // With false, the connection never came up, and on_close does not follow.
    void (*on_connect)(ITcpSocket*, bool connected) = nullptr;
    void (*on_close)(ITcpSocket*, bool connected) = nullptr;
    void (*on_data)(ITcpSocket*, std::string_view bytes) = nullptr;
};

// A connection keeps its socket alive until it has ended.
class ITcpSocket : public ReferrenceObject<0> {
public:
    // Ignored unless the socket is new or its connection has ended.
    virtual void connect(std::string_view host, uint32_t port) = 0;
    // Queues the bytes, in any state, and returns their count. What is still queued when a connection that
    // was up ends is dropped; bytes queued while connecting wait for the next attempt.
    virtual uint32_t send(std::string_view bytes) = 0;
    // Drops what is still queued.
    virtual void close() = 0;
};

}  // namespace orvane::net
