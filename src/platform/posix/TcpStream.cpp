/*
 * Wraps one IPv4 socket that is created with the object and closed with it; connecting, reading,
 * writing and polling all use that descriptor.
 */
#include "platform/TcpStream.h"

#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane {

TcpStream::TcpStream() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}

TcpStream::~TcpStream() {
    if (is_usable()) close(socket_);
}

bool TcpStream::connect(const std::string& host, uint16_t port) {
    const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0) return false;
    // Only the first address found is tried.
    const bool connected = ::connect(socket_, found->ai_addr, found->ai_addrlen) == 0;
    freeaddrinfo(found);
    const int on = 1;
    setsockopt(socket_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return connected;
}

int TcpStream::read(char* buffer, size_t length) {
    return TEMP_FAILURE_RETRY(recv(socket_, buffer, length, 0));
}

int TcpStream::write(const char* bytes, size_t length) {
    // MSG_NOSIGNAL makes a closed connection an error here instead of a SIGPIPE, which by default
    // ends the process. Fewer bytes than asked may be taken.
    return TEMP_FAILURE_RETRY(send(socket_, bytes, length, MSG_NOSIGNAL));
}

int TcpStream::poll_readable() {
    // The timeout of 0 makes this return at once.
    pollfd entry{static_cast<int>(socket_), POLLIN, 0};
    return TEMP_FAILURE_RETRY(poll(&entry, 1, 0));
}

}  // namespace orvane
