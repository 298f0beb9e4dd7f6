/*
 * Puts the socket calls of Winsock and POSIX behind one integer handle, so that the code below
 * reads the same on both systems. wrap turns either system's failure value into none, and native
 * turns a handle back for the next call. The caller closes both the listener and the connections
 * that accept gives.
 */
#include "support/Sockets.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace orvane::test::sockets {
namespace {

#ifdef _WIN32
using Length = int;
constexpr int no_signal = 0;
constexpr int both_ways = SD_BOTH;
using Native = SOCKET;

// Winsock refuses socket calls until WSAStartup has run, so this happens while the globals are set
// up.
bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}();
#else
using Length = socklen_t;
// Without this flag a send to a closed connection raises SIGPIPE, which by default ends the
// process.
constexpr int no_signal = MSG_NOSIGNAL;
constexpr int both_ways = SHUT_RDWR;
using Native = int;
#endif

Native native(Socket socket) {
    return static_cast<Native>(socket);
}

Socket wrap(Native socket) {
#ifdef _WIN32
    return socket == INVALID_SOCKET ? none : static_cast<Socket>(socket);
#else
    return socket < 0 ? none : socket;
#endif
}

}  // namespace

Socket listen_on_loopback(uint16_t& port) {
    const Socket listener = wrap(::socket(AF_INET, SOCK_STREAM, 0));
    if (listener == none) return none;
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    Length size = sizeof local;
    // The port is still 0 here, so bind picks a free one and getsockname writes it back into
    // local.
    if (::bind(native(listener), reinterpret_cast<sockaddr*>(&local), size) != 0 ||
        ::getsockname(native(listener), reinterpret_cast<sockaddr*>(&local), &size) != 0 ||
        ::listen(native(listener), 1) != 0) {
        close(listener);
        return none;
    }
    port = ntohs(local.sin_port);
    return listener;
}

Socket accept(Socket listener) {
    return wrap(::accept(native(listener), nullptr, nullptr));
}

bool send_all(Socket socket, const void* bytes, size_t size) {
    const char* next = static_cast<const char*>(bytes);
    // send may take only part of the bytes; the loop sends the rest.
    while (size > 0) {
        const auto sent = ::send(native(socket), next, static_cast<int>(size), no_signal);
        if (sent <= 0) return false;
        next += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

bool receive_exactly(Socket socket, void* buffer, size_t size) {
    char* next = static_cast<char*>(buffer);
    while (size > 0) {
        const auto received = ::recv(native(socket), next, static_cast<int>(size), 0);
        // 0 means that the peer ended its side too early.
        if (received <= 0) return false;
        next += received;
        size -= static_cast<size_t>(received);
    }
    return true;
}

void shut_down(Socket socket) {
    ::shutdown(native(socket), both_ways);
}

void close(Socket socket) {
#ifdef _WIN32
    ::closesocket(native(socket));
#else
    ::close(native(socket));
#endif
}

}  // namespace orvane::test::sockets
