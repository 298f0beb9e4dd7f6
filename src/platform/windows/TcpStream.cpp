/*
 * Wraps one IPv4 TCP socket, which the constructor makes and the destructor closes. Winsock is
 * started on the way to the first socket, so when that start fails the object holds an invalid
 * handle. A caller connects first, then reads, writes or polls on the same handle.
 */
#include "platform/TcpStream.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>

namespace orvane {
namespace {

// Winsock must be started before a first socket; it stays up until the process ends.
bool start_sockets() {
    // A static local is initialised once, even when threads race here, so a failed start is
    // remembered and not tried again.
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

SOCKET new_socket() {
    if (!start_sockets()) return INVALID_SOCKET;
    return WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
}

// recv and send count in int. A longer buffer is cut to INT_MAX, so a caller goes by the count
// returned, not by the length it gave.
int clamped(size_t length) {
    return static_cast<int>(std::min<size_t>(length, INT_MAX));
}

}  // namespace

TcpStream::TcpStream() : socket_(static_cast<intptr_t>(new_socket())) {}

TcpStream::~TcpStream() {
    if (is_usable()) closesocket(static_cast<SOCKET>(socket_));
}

bool TcpStream::connect(const std::string& host, uint16_t port) {
    addrinfo wanted{};
    wanted.ai_family = AF_INET;
    wanted.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The first test comes before the lookup, so no name is resolved without a socket. When
    // getaddrinfo fails there is no list to free.
    if (!is_usable() || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0)
        return false;
    const auto socket = static_cast<SOCKET>(socket_);
    const bool connected = ::connect(socket, found->ai_addr, static_cast<int>(found->ai_addrlen)) == 0;
    freeaddrinfo(found);
    const BOOL on = TRUE;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return connected;
}

int TcpStream::read(char* buffer, size_t length) {
    return recv(static_cast<SOCKET>(socket_), buffer, clamped(length), 0);
}

int TcpStream::write(const char* bytes, size_t length) {
    return send(static_cast<SOCKET>(socket_), bytes, clamped(length), 0);
}

// The timeout of 0 makes this return at once: 0 when nothing is pending, 1 for data but also for a
// hang-up or error on the socket, negative when the poll itself fails.
int TcpStream::poll_readable() {
    WSAPOLLFD entry{static_cast<SOCKET>(socket_), POLLRDNORM, 0};
    return WSAPoll(&entry, 1, 0);
}

}  // namespace orvane
