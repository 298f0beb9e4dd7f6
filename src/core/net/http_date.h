// The dates of HTTP headers.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane::net {

// "Sun, 06 Nov 1994 08:49:37 GMT" as seconds since 1970, or -1 for an earlier time. The zone is taken for
// UTC. Missing fields count as 0, fields out of range carry over, and an unknown month is the one before
// January.
int64_t parseHttpDate(std::string_view text);

}  // namespace orvane::net
