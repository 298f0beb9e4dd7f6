// What the client reports of the page once the document view is open: console output, script errors, style
// changes, resource loads and the page's requests and sockets.
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5Window.h"
#include "core/net/WebSocket.h"
#include "core/net/XMLHttpRequest.h"
#include "core/script/H5DebugConsole.h"
#include "platform/clock.h"

namespace orvane {

namespace {

using flatbuffers::FlatBufferBuilder;
using flatbuffers::Offset;

Offset<flatbuffers::Vector<uint8_t>> bytes_of(FlatBufferBuilder& builder, std::string_view bytes) {
    return builder.CreateVector(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

Offset<flatbuffers::Vector<Offset<wire::KeyValue>>> pairs_of(FlatBufferBuilder& builder, const KVMap* map) {
    std::vector<Offset<wire::KeyValue>> pairs;
    if (map) {
        for (const auto& [key, value] : map->entries())
            pairs.push_back(
                wire::CreateKeyValue(builder, builder.CreateString(key), builder.CreateString(value)));
    }
    return builder.CreateVector(pairs);
}

const char* frame_name(net::WS_FrameType type) {
    return type == net::WS_FrameType::Text ? "text" : "binary";
}

// An event of a request or socket: `make_body` gives its member and body.
template <auto CreateEvent, class MakeBody>
void send_network_event(H5Devtools& client, wire::Report member, uint64_t id, MakeBody make_body) {
    FlatBufferBuilder builder(H5Devtools::kBuilderSize);
    const auto [type, body] = make_body(builder, id);
    client.send_report(builder, member, CreateEvent(builder, type, body, get_time_ms()));
}

}  // namespace

void H5Devtools::send_page_load_started() {
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    send_report(
        builder, wire::Report::PageLoadStarted,
        wire::CreatePageLoadStarted(builder, builder.CreateString(window_->get_location().url().text)));
}

void H5Devtools::send_style_sheets() {
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    const auto sheets = builder.CreateVector(std::vector<Offset<wire::TextValue>>());
    send_report(builder, wire::Report::StyleSheets, wire::CreateStyleSheets(builder, sheets));
}

void H5Devtools::connect_view_listeners() {
    window_->on_styles_applied.connect(while_alive([](H5Devtools& client) { client.send_style_sheets(); }));
    window_->on_script_error.connect(while_alive([](H5Devtools& client, std::string_view text) {
        flatbuffers::FlatBufferBuilder builder(kBuilderSize);
        const auto message = builder.CreateString(text);
        client.send_report(builder, wire::Report::ConsoleMessage,
                           wire::CreateConsoleMessage(builder, 3, message));
    }));

    console_listener_ = H5DebugConsole::sigConsole.connect(
        while_alive([](H5Devtools& client, script::CallStack& frame, ELogLevel level, const char* text) {
            if (level == ELogLevel::Info || H5Window::find_by_script_state(frame.context()) != client.window_)
                return;
            flatbuffers::FlatBufferBuilder builder(kBuilderSize);
            std::vector<wire::ScriptValue> types;
            std::vector<Offset<void>> bodies;
            for (int i = 0; i < frame.count(); ++i) {
                const auto [type, body] = client.serialize_value(builder, frame.context(), frame.arg(i));
                types.push_back(type);
                // Every element of a union vector needs an offset, also one without a body.
                bodies.push_back(body.IsNull() ? wire::CreateTextValue(builder).Union() : body);
            }
            const auto message = builder.CreateString(text);
            const auto type_list = builder.CreateVector(types);
            const auto body_list = builder.CreateVector(bodies);
            // Console levels are 0 for log and info, 2 for warn and 3 for error.
            const int8_t wire_level = level == ELogLevel::Debug ? 0 : static_cast<int8_t>(level);
            client.send_report(
                builder, wire::Report::ConsoleMessage,
                wire::CreateConsoleMessage(builder, wire_level, message, type_list, body_list));
        }));

    // Loads may be reported on a worker: these listeners touch nothing of the client but send_buffer().
    const auto load_listener = [link = link_, window = window_](bool finished) {
        return [link, window, finished](uint32_t window_id, const Uri& uri, ObjectPtr<DataStream>& stream) {
            const std::lock_guard lock(link->lock);
            if (!link->client || window_id != window->get_window_id()) return;
            flatbuffers::FlatBufferBuilder builder(kBuilderSize);
            const double now = get_time_ms();
            const auto url = builder.CreateString(uri.text);
            if (!finished && !stream) {
                link->client->send_report(builder, wire::Report::ResourceLoad,
                                          wire::CreateResourceLoad(builder, now, 0, url));
                return;
            }
            const auto request = pairs_of(builder, &uri.properties());
            const auto response = pairs_of(builder, stream ? &stream->headers() : nullptr);
            const auto data = stream ? builder.CreateVector(stream->data(), stream->size())
                                     : builder.CreateVector(std::vector<uint8_t>());
            link->client->send_report(
                builder, wire::Report::ResourceLoad,
                wire::CreateResourceLoad(builder, now, 1, url, request, response, data));
        };
    };
    DataStreamMgr& loads = Container::instance().data_stream_mgr();
    load_finish_listener_ = loads.sigAfterLoad.connect(load_listener(true));
    load_start_listener_ = loads.sigBeforeLoad.connect(load_listener(false));

    request_listener_ = Container::instance().sigOnXMLHttpRequestLifeTime.connect(
        while_alive([](H5Devtools& client, net::XMLHttpRequest* request, LifeTimeArg phase) {
            if (phase == LifeTimeArg::Constructed) client.watch_request(*request);
        }));
    socket_listener_ = Container::instance().sigOnWebSocketLifeTime.connect(
        while_alive([](H5Devtools& client, net::WebSocket* socket, LifeTimeArg phase) {
            if (phase == LifeTimeArg::Constructed && socket->url() != client.address_)
                client.watch_socket(*socket);
        }));
}

void H5Devtools::disconnect_view_listeners() {
    {
        // A load reported on a worker meanwhile finishes first.
        const std::lock_guard lock(link_->lock);
        link_->client = nullptr;
    }
    if (Container* services = Container::get()) {
        services->data_stream_mgr().sigAfterLoad.disconnect(load_finish_listener_);
        services->data_stream_mgr().sigBeforeLoad.disconnect(load_start_listener_);
        services->sigOnXMLHttpRequestLifeTime.disconnect(request_listener_);
        services->sigOnWebSocketLifeTime.disconnect(socket_listener_);
    }
    H5DebugConsole::sigConsole.disconnect(console_listener_);
}

void H5Devtools::watch_request(net::XMLHttpRequest& request) {
    // Each event carries the request's id, and the time it was built. Node commands take no such id: the
    // registry holds elements only.
    const auto send_event = [](H5Devtools& client, net::XMLHttpRequest* request, auto make_body) {
        send_network_event<&wire::CreateXhrEvent>(client, wire::Report::XhrEvent, request->weak_handle(),
                                                  make_body);
    };
    request.sigOnOpen.connect(while_alive([send_event](H5Devtools& client, net::XMLHttpRequest* request,
                                                       const net::RequestMessage& message) {
        send_event(client, request, [&](FlatBufferBuilder& builder, uint64_t id) {
            std::string method(message.method);
            for (char& letter : method)
                letter = static_cast<char>(toupper(static_cast<unsigned char>(letter)));
            const auto url = builder.CreateString(message.url);
            const auto method_text = builder.CreateString(method);
            return std::pair(wire::XhrEventBody::XhrRequest,
                             wire::CreateXhrRequest(builder, id, url, method_text, message.async).Union());
        });
    }));
    request.sigOnFail.connect(
        while_alive([send_event](H5Devtools& client, net::XMLHttpRequest* request, std::string_view text) {
            send_event(client, request, [&](FlatBufferBuilder& builder, uint64_t id) {
                const auto message = builder.CreateString(text.substr(0, text.find('\0')));
                return std::pair(wire::XhrEventBody::XhrFailure,
                                 wire::CreateXhrFailure(builder, id, message).Union());
            });
        }));
    request.sigOnLoad.connect(while_alive([send_event](H5Devtools& client, net::XMLHttpRequest* request,
                                                       std::string_view headers, std::string_view body) {
        send_event(client, request, [&](FlatBufferBuilder& builder, uint64_t id) {
            const auto type = builder.CreateString(request->get_response_type());
            const auto header_text = builder.CreateString(headers);
            const auto bytes = bytes_of(builder, body);
            return std::pair(
                wire::XhrEventBody::XhrLoad,
                wire::CreateXhrLoad(builder, id, type, header_text, request->get_status(), bytes).Union());
        });
    }));
    request.sigOnSend.connect(while_alive([send_event](H5Devtools& client, net::XMLHttpRequest* request,
                                                       std::string_view headers, std::string_view body,
                                                       net::XHRPostDataType type) {
        send_event(client, request, [&](FlatBufferBuilder& builder, uint64_t id) {
            const auto url = builder.CreateString(request->url());
            const auto header_text = builder.CreateString(headers);
            const auto bytes = bytes_of(builder, type == net::XHRPostDataType::Text ? body : "BINARY_DATA");
            return std::pair(wire::XhrEventBody::XhrSend,
                             wire::CreateXhrSend(builder, id, url, header_text, bytes).Union());
        });
    }));
}

void H5Devtools::watch_socket(net::WebSocket& socket) {
    const auto send_event = [](H5Devtools& client, net::WebSocket* socket, auto make_body) {
        send_network_event<&wire::CreateWebSocketEvent>(client, wire::Report::WebSocketEvent,
                                                        socket->weak_handle(), make_body);
    };
    using Body = wire::WebSocketEventBody;
    socket.sigOnOpen.connect(while_alive([send_event](H5Devtools& client, net::WebSocket* socket) {
        send_event(client, socket, [&](FlatBufferBuilder& builder, uint64_t id) {
            return std::pair(
                Body::WebSocketOpen,
                wire::CreateWebSocketOpen(builder, id, builder.CreateString(socket->url())).Union());
        });
    }));
    socket.sigOnClose.connect(while_alive([send_event](H5Devtools& client, net::WebSocket* socket,
                                                       int32_t code, std::string_view reason, bool) {
        send_event(client, socket, [&](FlatBufferBuilder& builder, uint64_t id) {
            const auto text = builder.CreateString(reason);
            return std::pair(
                Body::WebSocketClose,
                wire::CreateWebSocketClose(builder, id, static_cast<uint32_t>(code), text).Union());
        });
    }));
    socket.sigOnError.connect(
        while_alive([send_event](H5Devtools& client, net::WebSocket* socket, std::string_view message) {
            send_event(client, socket, [&](FlatBufferBuilder& builder, uint64_t id) {
                const auto text = builder.CreateString(message.substr(0, message.find('\0')));
                return std::pair(Body::WebSocketError, wire::CreateWebSocketError(builder, id, text).Union());
            });
        }));
    const auto data_listener = [&](Body member) {
        return while_alive([send_event, member](H5Devtools& client, net::WebSocket* socket,
                                                std::string_view data, net::WS_FrameType type) {
            send_event(client, socket, [&](FlatBufferBuilder& builder, uint64_t id) {
                const auto bytes = bytes_of(builder, data);
                const auto frame = builder.CreateString(frame_name(type));
                // Both bodies have the same fields.
                return std::pair(member,
                                 member == Body::WebSocketReceived
                                     ? wire::CreateWebSocketReceived(builder, id, bytes, frame).Union()
                                     : wire::CreateWebSocketSent(builder, id, bytes, frame).Union());
            });
        });
    };
    socket.sigOnMessage.connect(data_listener(Body::WebSocketReceived));
    socket.sigOnSend.connect(data_listener(Body::WebSocketSent));

    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    const auto url = builder.CreateString(socket.url());
    send_report(builder, wire::Report::WebSocketEvent,
                wire::CreateWebSocketEvent(
                    builder, Body::WebSocketCreated,
                    wire::CreateWebSocketCreated(builder, socket.weak_handle(), url).Union(), get_time_ms()));
}

}  // namespace orvane
