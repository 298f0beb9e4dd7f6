// A blocking TCP connection over IPv4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orvane {

class TcpStream {
public:
    TcpStream();
    ~TcpStream();
    TcpStream(const TcpStream&) = delete;
    TcpStream& operator=(const TcpStream&) = delete;

    // False when the system gave no socket.
    bool is_usable() const { return socket_ != -1; }
    bool connect(const std::string& host, uint16_t port);

    // The number of bytes moved, 0 when the peer has closed, or negative. A closed peer raises no signal.
    int read(char* buffer, size_t length);
    int write(const char* bytes, size_t length);
    // 1 when read() would not block, 0 when it would, negative on failure.
    int poll_readable();

private:
    intptr_t socket_;
};

}  // namespace orvane
