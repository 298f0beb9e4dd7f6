#include "core/script/engine/debugger_transport.h"

#include <memory>

#include "common/public/number_util.h"
#include "platform/TcpStream.h"

namespace orvane::script {
namespace {

TcpStream* stream_of(void* data) {
    return static_cast<TcpStream*>(data);
}

// The transport owns the stream from here on.
JSDebuggerTransport transport_over(std::unique_ptr<TcpStream> stream) {
    return {
        .read = [](void* data, char* buffer, size_t length) { return stream_of(data)->read(buffer, length); },
        .write = [](void* data, const char* bytes,
                    size_t length) { return stream_of(data)->write(bytes, length); },
        .peek = [](void* data) { return stream_of(data)->poll_readable(); },
        .close = [](JSContext*, void* data) { delete stream_of(data); },
        .data = stream.release(),
    };
}

}  // namespace

int JS_DebuggerConnect(JSContext* ctx, const char* address) {
    constexpr size_t kMaxHostLength = 255;
    const std::string_view text = address;
    const size_t colon = text.find(':');
    if (colon > kMaxHostLength) return -1;
    const int port = parse_int(text.substr(colon + 1));
    auto stream = std::make_unique<TcpStream>();
    if (port <= 0 || port > UINT16_MAX || !stream->is_usable()) return -1;
    if (stream->connect(std::string(text.substr(0, colon)), port))
        JS_DebuggerAttach(ctx, transport_over(std::move(stream)));
    return 0;
}

}  // namespace orvane::script
