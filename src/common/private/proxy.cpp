#include "common/public/proxy.h"

namespace orvane {
namespace {

ProxyAddress g_http_proxy;
ProxyAddress g_socket_proxy;

}  // namespace

const ProxyAddress& getHttpProxy() {
    return g_http_proxy;
}

const ProxyAddress& getSocketProxy() {
    return g_socket_proxy;
}

void setHttpProxy(std::string_view host, uint32_t port) {
    g_http_proxy = {std::string(host), port};
}

void setProxy(std::string_view host, uint32_t port) {
    setHttpProxy(host, port);
    g_socket_proxy = g_http_proxy;
}

}  // namespace orvane
