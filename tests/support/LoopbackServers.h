// The servers of tests/servers/main.js, running for the lifetime of this object.
#pragma once

#include <cstdint>
#include <string>

namespace orvane::test {

class LoopbackServers {
public:
    LoopbackServers();
    ~LoopbackServers();
    LoopbackServers(const LoopbackServers&) = delete;
    LoopbackServers& operator=(const LoopbackServers&) = delete;

    std::string http, https, ws, wss;  // Origins, without a slash at the end.
    uint16_t tcp_port = 0;
    uint16_t refused_port = 0;
    std::string certificate_file;

private:
    int process_ = -1;
    int channel_ = -1;  // Their standard input and output.
};

}  // namespace orvane::test
