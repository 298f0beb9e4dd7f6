// The client's connection, its queue of unsent messages, and the listeners that follow the page.
#include "core/html/devtools/H5Devtools.h"

#include "common/public/log.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/tasks/MainThreadQueue.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationObserver.h"
#include "core/html/window/H5Window.h"
#include "core/net/WebSocket.h"
#include "core/script/ScriptState.h"
#include "embedded/inspector.js.h"
#include "platform/clock.h"
#include "platform/thread.h"

namespace orvane {

H5Devtools::H5Devtools(H5Window* window, const char* address)
    : window_(window), address_(address ? address : "") {
    window_->on_load_started.connect(while_alive([](H5Devtools& client, auto&&...) {
        client.connect();
        client.send_page_load_started();
    }));
    window_->on_script_created.connect(
        while_alive([](H5Devtools& client, auto&&...) { client.on_script_created(); }));
    window_->on_script_closing.connect(
        while_alive([](H5Devtools& client, auto&&...) { client.on_script_closing(); }));
    link_->client = this;
    on_script_created();
    connect();
    send_user_agent();
}

H5Devtools::~H5Devtools() {
    disconnect_view_listeners();
    if (observer_) observer_->disconnect();
    if (socket_) socket_->close();
}

JSContext* H5Devtools::script_context() const {
    const script::ScriptState* state = window_->get_script_state();
    return state ? state->context() : nullptr;
}

void H5Devtools::connect() {
    nodes_.clear();
    waiting_commands_.clear();
    if (socket_) socket_->close();
    socket_ = net::WebSocket::create({.url = address_});
    {
        const std::lock_guard lock(pending_lock_);
        socket_closed_ = false;
    }
    socket_->sigOnOpen.connect(while_alive([](H5Devtools& client, net::WebSocket*) {
        log::print(0, ELogChannel::Engine, ELogLevel::Info, "devtools connected");
        client.flush();
    }));
    socket_->sigOnMessage.connect(while_alive(
        [](H5Devtools& client, net::WebSocket* socket, std::string_view data, net::WS_FrameType type) {
            // A message of a socket that a reconnection has replaced is not for this page.
            if (socket == client.socket_.get()) client.receive(data, type);
        }));
    // The socket would keep what is sent after its close for good, and nothing takes what waits until a new
    // connection is made: it starts with a snapshot of its own.
    socket_->sigOnClose.connect(while_alive([](H5Devtools& client, net::WebSocket* socket, auto&&...) {
        if (socket != client.socket_.get()) return;
        const std::lock_guard lock(client.pending_lock_);
        client.socket_closed_ = true;
        client.drop_waiting();
    }));
}

bool H5Devtools::is_connected() const {
    return socket_ && !socket_closed_ && socket_->ready_state() == net::WebSocket::ReadyState::Open;
}

void H5Devtools::send_buffer(flatbuffers::FlatBufferBuilder& builder) {
    if (!is_main_thread()) {
        // The socket belongs to the main thread; the flush there decides whether it can go out.
        {
            const std::lock_guard lock(pending_lock_);
            keep_waiting(builder.Release());
        }
        MainThreadQueue::addTask(while_alive([](H5Devtools& client) {
            if (client.is_connected()) client.flush();
        }));
        return;
    }
    if (!is_connected()) {
        const std::lock_guard lock(pending_lock_);
        keep_waiting(builder.Release());
        return;
    }
    socket_->send_binary({reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize()});
    builder.Clear();
}

void H5Devtools::keep_waiting(flatbuffers::DetachedBuffer message) {
    if (socket_closed_ || pending_bytes_ + message.size() > kMostWaitingBytes) return;
    pending_bytes_ += message.size();
    pending_.push_back(std::move(message));
}

void H5Devtools::drop_waiting() {
    pending_.clear();
    pending_bytes_ = 0;
}

size_t H5Devtools::waiting_bytes() {
    const std::lock_guard lock(pending_lock_);
    return pending_bytes_;
}

void H5Devtools::flush() {
    std::vector<flatbuffers::DetachedBuffer> messages;
    {
        const std::lock_guard lock(pending_lock_);
        messages.swap(pending_);
        pending_bytes_ = 0;
    }
    for (const flatbuffers::DetachedBuffer& message : messages)
        socket_->send_binary({reinterpret_cast<const char*>(message.data()), message.size()});
}

void H5Devtools::receive(std::string_view bytes, net::WS_FrameType frame_type) {
    take_waiting_commands();
    if (waiting_commands_.empty() && frame_has_room()) return handle_counted(bytes, frame_type);
    waiting_commands_.push_back({std::string(bytes), frame_type});
    wait_for_next_frame();
}

bool H5Devtools::frame_has_room() {
    if (const uint32_t frame = TimeMgr::getFrameCount(); frame != counted_frame_) {
        counted_frame_ = frame;
        commands_in_frame_ = 0;
        command_milliseconds_in_frame_ = 0;
    }
    return commands_in_frame_ < kMostCommandsPerFrame &&
           command_milliseconds_in_frame_ < kMostCommandMillisecondsPerFrame;
}

void H5Devtools::handle_counted(std::string_view bytes, net::WS_FrameType frame_type) {
    const double started = get_time_ms();
    on_message(bytes, frame_type);
    ++commands_in_frame_;
    command_milliseconds_in_frame_ += get_time_ms() - started;
}

void H5Devtools::take_waiting_commands() {
    // A command may end the window, which leaves the rest with no page to act on.
    const WeakPtr<H5Window> window(window_);
    while (!waiting_commands_.empty() && window && frame_has_room()) {
        const WaitingCommand command = std::move(waiting_commands_.front());
        waiting_commands_.pop_front();
        handle_counted(command.bytes, command.frame_type);
    }
}

// A task queued while the frame's tasks run waits for the next frame, and runs before what the socket
// delivers then.
void H5Devtools::wait_for_next_frame() {
    if (std::exchange(waits_for_next_frame_, true)) return;
    TimeMgr::addEndFrameTask(while_alive([](H5Devtools& client) {
                                 client.waits_for_next_frame_ = false;
                                 client.take_waiting_commands();
                                 if (!client.waiting_commands_.empty()) client.wait_for_next_frame();
                             }),
                             nullptr);
}

H5Element* H5Devtools::register_node(H5Element* element) {
    if (element) nodes_[element->weak_handle()] = element;
    return element;
}

H5Element* H5Devtools::find_node(uint64_t id) const {
    const auto found = nodes_.find(id);
    return found != nodes_.end() && WeakHandle::is_alive(id) ? found->second : nullptr;
}

void H5Devtools::open_view() {
    if (!view_open_) {
        view_open_ = true;
        connect_view_listeners();
        window_->on_loaded.connect(while_alive([](H5Devtools& client, auto&&...) { client.on_loaded(); }));
        window_->on_unloading.connect(while_alive([](H5Devtools& client) {
            const std::lock_guard lock(client.pending_lock_);
            client.drop_waiting();
        }));
        if (H5Document* document = window_->get_document()) {
            ensure_overlay();
            send_document(document->get_root());
            start_observer();
        }
        return;
    }
    if (H5Document* document = window_->get_document()) send_document(document->get_root());
}

void H5Devtools::on_loaded() {
    nodes_.clear();
    if (H5Document* document = window_->get_document()) {
        ensure_overlay();
        send_document(document->get_root());
        start_observer();
    }
}

void H5Devtools::start_observer() {
    H5Element* root = window_->get_document()->get_root();
    if (!root) return;
    if (observer_) observer_->disconnect();
    observer_ = MutationObserver::create_native(
        window_, while_alive([](H5Devtools& client, const MutationRecordList& records) {
            client.send_mutations(records);
        }));
    observer_->observe(*root, {.kinds = MutationKind::Any, .subtree = true});
}

void H5Devtools::on_script_created() {
    inspector_.reset();
    if (script::ScriptState* state = window_->get_script_state())
        inspector_ = state->eval(kInspectorScript, "devtools");
}

void H5Devtools::on_script_closing() {
    if (observer_) observer_->disconnect();
    observer_ = nullptr;
    held_values_.clear();
    oldest_held_ = 0;
    inspector_.reset();
}

}  // namespace orvane
