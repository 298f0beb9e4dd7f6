// SHA-1 digests (RFC 3174), for the WebSocket handshake. Not for anything that has to be secure.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The 20 raw bytes of the digest.
std::string sha1_bytes(std::string_view message);

}  // namespace orvane
