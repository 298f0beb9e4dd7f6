// The process-wide proxies of the network objects. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

struct ProxyAddress {
    std::string host;  // Empty for no proxy.
    uint32_t port = 0;
};

const ProxyAddress& getHttpProxy();
const ProxyAddress& getSocketProxy();
// A port past 65535 or a host with a control character is refused with a warning, and the setting stays.
void setHttpProxy(std::string_view host, uint32_t port);
// Sets both.
void setProxy(std::string_view host, uint32_t port);

}  // namespace orvane
