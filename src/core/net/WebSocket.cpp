#include "core/net/WebSocket.h"

#include "common/public/proxy.h"
#include "common/public/string_util.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5Window.h"
#include "core/net/INetService.h"
#include "core/net/net_events.h"
#include "core/script/ClassBuilder.h"
#include "core/script/byte_buffers.h"

namespace orvane::net {
namespace {

// By WebSocket::ReadyState.
constexpr std::string_view kSocketStateNames[] = {"CONNECTING", "OPEN", "CLOSING", "CLOSED"};
constexpr int32_t kNormalClosure = 1000;

// What the page has chosen, or else its origin, provided that names a port.
std::string socket_referrer(const H5Window& window) {
    if (!window.net_config().referer.empty()) return window.net_config().referer;
    const Uri& page = window.get_location().url();
    if (page.scheme.empty() || page.host.empty() || page.port.empty()) return {};
    return page.scheme + "://" + page.host + ':' + page.port;
}

// Null for a primitive; an object that is no buffer throws.
template <JSValue (*Transform)(JSContext*, std::string_view)>
JSValue transform_payload(JSContext* ctx, JSValueConst data) {
    const auto bytes = script::is_object(data) ? script::get_buffer_bytes(ctx, data) : std::nullopt;
    return bytes ? Transform(ctx, *bytes) : JS_NULL;
}

JSValue zip_payload(JSContext* ctx, JSValueConst data) {
    if (script::is_string(data)) return script::zip_to_buffer(ctx, script::ScopedText(ctx, data));
    return transform_payload<script::zip_to_buffer>(ctx, data);
}

}  // namespace

OV_BIND_CLASS(WebSocket, EventTarget, "WebSocket") {
    for (int state = 0; const std::string_view name : kSocketStateNames) {
        members.accessor<[](WebSocket&, script::Magic constant) { return constant.value; }>(name, state++);
    }
    members.constructor<&WebSocket::construct>()
        .accessor<&WebSocket::ready_state_>("readyState")
        .field<&WebSocket::instant_echo_>("instantEcho")
        .event_handlers({"onopen", "onmessage", "onclose", "onerror"})
        .method<&WebSocket::close>("close", 1)  // A code and a reason have no effect.
        .method<&WebSocket::send>("send")
        .method<&zip_payload>("zip")
        .method<&transform_payload<script::unzip_to_buffer>>("unzip");
}

// new WebSocket(url, protocols, address, immediate, option). An argument of another type counts as missing.
ObjectPtr<WebSocket> WebSocket::construct(script::CallStack& frame) {
    const auto integer = [&](int index) {
        return script::is_integer(frame.arg(index)) ? frame.get<int32_t>(index) : 0;
    };
    Options options{
        .url = frame.get_arg_if_string(0),
        .protocols = script::is_object(frame.arg(1)) ? frame.get_string_arg(1) : frame.get_arg_if_string(1),
        .address = frame.get_arg_if_string(2),
        .option = integer(4),
    };
    const bool immediate = integer(3) != 0;
    if (!immediate) return create(std::move(options));

    const auto socket = make_object<WebSocket>(std::move(options));
    socket->connect(H5Window::find_by_script_state(frame.context()));
    return socket;
}

ObjectPtr<WebSocket> WebSocket::create(Options options) {
    const auto socket = make_object<WebSocket>(std::move(options));
    socket->defer([](WebSocket& self) {
        if (self.ready_state_ != ReadyState::Connecting) return;
        self.connect(H5Window::find_by_script_state(self.script_context()));
    });
    return socket;
}

WebSocket::~WebSocket() {
    if (Container* container = Container::get()) {
        container->sigOnWebSocketLifeTime.emit(this, LifeTimeArg::Destroyed);
    }
    abandon_transport();
}

// A socket that script has dropped goes with the next collection, not as soon as a report has been delivered.
bool WebSocket::release() {
    return ReferrenceObject::release();
}

void WebSocket::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    if (!transport_ || transport_->allow_mark()) EventTarget::gc_mark(runtime, mark);
}

void WebSocket::connect(const H5Window* window) {
    if (window) {
        const std::string& host = window->get_location().url().host;
        options_.url = string_replace_all(options_.url, "://0.0.0.0:", "://" + host + ':');
    }
    Container& container = Container::instance();
    auto* service = container.find_service<INetService>();
    if (!service) {
        ready_state_ = ReadyState::Closed;
        return on_error("ws connect failed, netService is null");
    }

    const std::string user_agent = window ? window->net_config().user_agent : HtmlMgr::get_user_agent();
    const std::string referrer = window ? socket_referrer(*window) : std::string();
    WebSocketParams params = transport_callbacks();
    params.url = options_.url;
    params.protocols = options_.protocols;
    params.referrer = referrer;
    params.address = options_.address;
    params.user_agent = user_agent;
    params.option = options_.option;
    transport_ = service->create_web_socket(params);
    transport_->owner = this;

    if (const ProxyAddress& proxy = getSocketProxy(); !proxy.host.empty() && proxy.port != 0) {
        transport_->set_host_address(proxy.host + ':' + std::to_string(proxy.port));
    }
    transport_->connect();
    container.sigOnWebSocketLifeTime.emit(this, LifeTimeArg::Constructed);
}

void WebSocket::close() {
    if (ready_state_ >= ReadyState::Closing) return;
    if (std::exchange(ready_state_, ReadyState::Closing) == ReadyState::Open) return transport_->close();

    // The handshake may never end, so the socket does not wait for it.
    abandon_transport();
    defer([](WebSocket& self) { self.on_close(kNormalClosure, "", true); });
}

void WebSocket::abandon_transport() {
    if (!transport_) return;
    transport_->close();
    transport_->owner = nullptr;
}

// The state does not matter: the transport queues what is sent before the connection is open.
void WebSocket::send(JSContext* ctx, JSValueConst data) {
    if (!transport_) {
        on_error("WebSocket::Send failed, call Send before Connect Success");
    } else if (script::is_string(data)) {
        send_message(script::ScopedText(ctx, data), WS_FrameType::Text);
    } else if (script::is_object(data)) {
        if (const auto bytes = script::get_buffer_bytes(ctx, data))
            send_message(*bytes, WS_FrameType::Binary);
    }
}

void WebSocket::send_message(std::string_view data, WS_FrameType type) {
    transport_->send(data,
                     type == WS_FrameType::Text ? WebSocketFrameType::Text : WebSocketFrameType::Binary);
    sigOnSend.emit(this, data, type);
}

void WebSocket::send_binary(std::string_view bytes) {
    if (!transport_) return on_error("WebSocket::Send failed, call send before connect Success");
    transport_->send(bytes, WebSocketFrameType::Binary);
}

void WebSocket::defer(Task task) {
    // The task has no owner, so that it outlasts the unloading of any page.
    TimeMgr::addEndFrameTask(
        [weak = WeakPtr<WebSocket>(this), task = std::move(task)] {
            if (const ObjectPtr<WebSocket> socket = weak.lock()) task(*socket);
        },
        nullptr);
}

void WebSocket::defer_report(IWebSocket* transport, Task report) {
    auto* socket = static_cast<WebSocket*>(transport->owner);
    if (!socket) return;
    socket->defer([report = std::move(report)](WebSocket& self) {
        if (self.transport_->owner) report(self);
    });
}

WebSocketParams WebSocket::transport_callbacks() {
    WebSocketParams params;
    params.on_open = [](IWebSocket* transport) {
        if (!transport->owner) return transport->close();
        defer_report(transport, &WebSocket::on_open);
    };
    params.on_message = [](IWebSocket* transport, const WebSocketMessage& message) {
        const WS_FrameType type = message.is_text ? WS_FrameType::Text : WS_FrameType::Binary;
        defer_report(transport, [data = std::string(message.data), type](WebSocket& self) {
            self.on_message(data, type);
        });
    };
    params.on_error = [](IWebSocket* transport, const char* text) {
        defer_report(transport,
                     [message = std::string(view_of(text))](WebSocket& self) { self.on_error(message); });
    };
    params.on_close = [](IWebSocket* transport, int32_t code, const char* text, int32_t clean) {
        defer_report(transport, [code, reason = std::string(view_of(text)), clean](WebSocket& self) {
            self.on_close(code, reason, clean != 0);
        });
    };
    return params;
}

void WebSocket::on_open() {
    ready_state_ = ReadyState::Open;
    sigOnOpen.emit(this);
    fire_data_event("orvane::net::WebSocket::fire_onopen", "onopen", "connect success", WS_FrameType::Text);
}

void WebSocket::on_message(std::string_view data, WS_FrameType type) {
    sigOnMessage.emit(this, data, type);
    fire_data_event("orvane::net::WebSocket::fire_onmessage", "onmessage", data, type);
}

void WebSocket::on_error(std::string_view message) {
    sigOnError.emit(this, message);
    fire_data_event("orvane::net::WebSocket::fire_onerror", "onerror", message, WS_FrameType::Text);
}

void WebSocket::on_close(int32_t code, std::string_view reason, bool was_clean) {
    sigOnClose.emit(this, code, reason, was_clean);
    if (!script_context()) return;
    ready_state_ = ReadyState::Closed;
    fire_net_event<WebsocketCloseEvent>(*this, "orvane::net::WebSocket::fire_onclose", "onclose", code,
                                        reason, was_clean);
}

void WebSocket::fire_data_event(const char* zone, std::string_view key, std::string_view data,
                                WS_FrameType type) {
    JSContext* ctx = script_context();
    if (!ctx) return;
    using script::ScriptVar;
    fire_net_event<WebsocketMsgEvent>(*this, zone, key,
                                      type == WS_FrameType::Text
                                          ? ScriptVar::newString(ctx, data)
                                          : ScriptVar::newArrayBuffer(ctx, data.data(), data.size()));
}

}  // namespace orvane::net
