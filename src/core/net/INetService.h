// The process-wide network service, which makes the transports and keeps their settings. Main thread only.
//     if (auto* service = Container::instance().find_service<net::INetService>()) ...
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/public/km_object.h"
#include "common/public/tinystl/string.h"
#include "common/public/tinystl/unordered_map.h"
#include "core/helper/services/INetSettings.h"
#include "core/net/ITcpSocket.h"
#include "core/net/IWebSocket.h"
#include "core/net/IXMLHttpRequest.h"

namespace orvane::net {

// The latest load of one address. Times are those of get_time_seconds().
struct RequestLogEntry {
    std::string url;
    uint32_t status = 0;    // 0 while it runs, and for a failed transfer.
    uint32_t received = 0;  // Body bytes so far.
    uint32_t size = 0;      // Body bytes at the end.
    double start_time = 0;
    double end_time = 0;  // 0 while it runs.
};

struct RequestLog {
    tinystl::unordered_map<tinystl::string, RequestLogEntry> entries;  // By address.
    double start_time = 0;                                             // Of the first request.
};

class INetService : public INetSettings {
public:
    // A transport may outlive the service; it then starts nothing and reports nothing more.
    virtual ObjectPtr<IWebSocket> create_web_socket(const WebSocketParams& params) = 0;
    virtual ObjectPtr<IXMLHttpRequest> create_xml_http_request(const XHRCallbackTable& callbacks) = 0;
    // `prefix_size` is 0 for bytes as they come, or 4 for messages with a length in front.
    virtual ObjectPtr<ITcpSocket> create_tcp_socket(const TcpSocketCallbacks& callbacks,
                                                    uint32_t prefix_size) = 0;
    // Silences the transport, ends its transfer and drops the reference. Accepts null.
    virtual bool destroy_xml_http_request(ObjectPtr<IXMLHttpRequest> transport) = 0;

    // A copy of what the HTTP loader has been asked for.
    virtual RequestLog get_request_log() const = 0;
    // Further records that a service keeps about itself.
    virtual std::vector<std::string> get_record_list() const { return {}; }
};

}  // namespace orvane::net
