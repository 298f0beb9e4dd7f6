// Blocking loopback sockets for the peers that tests play, on every system the tests run on.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::test::sockets {

using Socket = intptr_t;
inline constexpr Socket none = -1;

// Listens on 127.0.0.1, on a free port that it gives.
Socket listen_on_loopback(uint16_t& port);
// The next connection; none once the listener is closed.
Socket accept(Socket listener);
// False unless all of them moved. A peer that has gone raises no signal.
bool send_all(Socket socket, const void* bytes, size_t size);
bool receive_exactly(Socket socket, void* buffer, size_t size);
// Ends both directions, which wakes a call that waits on the socket.
void shut_down(Socket socket);
void close(Socket socket);

}  // namespace orvane::test::sockets
