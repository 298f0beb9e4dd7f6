/*
 * Holds the process-wide proxy addresses for HTTP and for sockets. Both setters check the host and
 * port first, and a refused pair is logged and changes nothing.
 */
#include "common/public/proxy.h"

#include <algorithm>

#include "common/public/log.h"
#include "common/public/string_util.h"

namespace orvane {
namespace {

constexpr uint32_t kHighestPort = 65535;

ProxyAddress g_http_proxy;
ProxyAddress g_socket_proxy;

bool is_control(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and count as
    // control characters.
    return static_cast<unsigned char>(c) < ' ' || c == '\x7f';
}

// A port that curl would refuse, or a host that could add lines to a request, would fail every later
// transfer.
bool is_usable(std::string_view host, uint32_t port) {
    if (port <= kHighestPort && std::ranges::none_of(host, is_control)) return true;
    std::string shown;
    // Control characters are spelled out, a newline as \x0a, so the host cannot break the log
    // line.
    for (const char c : host)
        shown += is_control(c) ? string_format("\\x%02x", static_cast<unsigned char>(c)) : std::string(1, c);
    log::warning("setProxy refused the proxy \"%s\" with port %u; the setting stays as it was", shown.c_str(),
                 port);
    return false;
}

}  // namespace

const ProxyAddress& getHttpProxy() {
    return g_http_proxy;
}

const ProxyAddress& getSocketProxy() {
    return g_socket_proxy;
}

void setHttpProxy(std::string_view host, uint32_t port) {
    if (is_usable(host, port)) g_http_proxy = {std::string(host), port};
}

void setProxy(std::string_view host, uint32_t port) {
    if (!is_usable(host, port)) return;
    g_http_proxy = {std::string(host), port};
    g_socket_proxy = g_http_proxy;
}

}  // namespace orvane
