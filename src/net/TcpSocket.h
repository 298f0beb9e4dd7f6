// A raw TCP connection, carried by one transfer of the network service.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/helper/time/ITickable.h"
#include "core/net/ITcpSocket.h"

namespace orvane::net {

class LibCurlService;

// Peers expect the length prefix big-endian, and send theirs little-endian.
class TcpSocket final : public ITcpSocket, public ITickable {
public:
    TcpSocket(LibCurlService& service, const TcpSocketCallbacks& callbacks, uint32_t prefix_size);

    void connect(std::string_view host, uint32_t port) override;
    uint32_t send(std::string_view bytes) override;
    void close() override;

    void tick(float delta_seconds) override { deliver_messages(); }
    const char* getName() const override { return "TcpSocket"; }

private:
    enum class State { New, Connecting, Connected, Closing, Ended };

    size_t give_bytes(char* buffer, size_t room);
    size_t take_bytes(std::string_view bytes);
    void split_into_messages(std::string_view bytes);
    void deliver_messages();
    void on_ended();

    WeakPtr<LibCurlService> service_;
    const TcpSocketCallbacks callbacks_;
    const uint32_t prefix_size_;
    State state_ = State::New;

    std::deque<char> send_queue_;
    // The message that is arriving, and the whole ones that wait for the tick.
    std::string prefix_;
    std::string body_;
    std::vector<std::string> messages_;
};

}  // namespace orvane::net
