// The developer-tools client of one page window: a WebSocket connection to a remote front end, which inspects
// and edits the page through it. The messages are those of devtools.fbs; docs/devtools.md tells the exchange.
// Main thread only, apart from send_buffer().
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/public/km_object.h"
#include "core/script/ScriptVar.h"
#include "schemas/devtools_generated.h"

namespace orvane {

class H5Element;
class H5ElementTag;
class H5Window;
class MutationObserver;
class MutationRecord;
struct MouseRecord;
using MutationRecordList = std::vector<ObjectPtr<MutationRecord>>;
namespace net {
class WebSocket;
class XMLHttpRequest;
enum class WS_FrameType : uint8_t;
}  // namespace net

namespace wire = devtools::wire;

class H5Devtools final : public ReferrenceObject<0> {
public:
    // Held values that an object id can name: its low 13 bits.
    static constexpr uint32_t kMaxHeldValues = 8192;
    // The id of the element that holds the highlight; reports leave it out.
    static constexpr std::string_view kOverlayId = "__ov_internal_devtools";
    // Of the messages that wait for a connection. A front end that comes back late misses what came after.
    static constexpr size_t kMostWaitingBytes = 16 << 20;
    // What one frame gives to the front end's commands: a command is begun only while the frame has handled
    // fewer than this many, and has spent less than this many milliseconds on them. The rest wait for the
    // next frames, in order. The time keeps a frame of 60 Hz smooth whatever the commands cost; the count
    // keeps the answers of one frame few where they are cheap. An interactive front end asks far less.
    static constexpr int kMostCommandsPerFrame = 64;
    static constexpr double kMostCommandMillisecondsPerFrame = 4;

    // Connects at once and queues the greeting. The window owns the client and outlives it.
    H5Devtools(H5Window* window, const char* address);
    ~H5Devtools() override;

    // (Re)opens the socket; the node registry starts afresh.
    void connect();
    bool is_connected() const;
    // Takes the finished message out of the builder. Any thread: off the main thread, or before the socket
    // is open, the message waits in the queue.
    void send_buffer(flatbuffers::FlatBufferBuilder& builder);
    size_t waiting_bytes();
    // Handles one received WebSocket message at once, whatever the frame has spent.
    void on_message(std::string_view bytes, net::WS_FrameType frame_type);
    void open_view();

    // Node ids are the elements' weak handles. Only elements are registered; find_node() gives null for an id
    // that no report has named, or whose element is gone.
    H5Element* register_node(H5Element* element);
    H5Element* find_node(uint64_t id) const;

    // ---- Reports. Each starts in a fresh builder of kBuilderSize bytes, so that defaults stay out. ----
    static constexpr size_t kBuilderSize = 1024;
    template <class Body>
    void send_report(flatbuffers::FlatBufferBuilder& builder, wire::Report member,
                     flatbuffers::Offset<Body> body) {
        builder.Finish(wire::CreateReportMessage(builder, member, body.Union()));
        send_buffer(builder);
    }
    void send_user_agent();
    void send_document(H5Element* root);
    flatbuffers::Offset<wire::NodeRecord> build_node(flatbuffers::FlatBufferBuilder& builder,
                                                     H5Element& element);
    void send_element_style(H5ElementTag& element);
    void send_mutations(const MutationRecordList& records);
    void send_style_sheets();
    // The member and body of a script value. An object is held, and named by its index.
    std::pair<wire::ScriptValue, flatbuffers::Offset<void>> serialize_value(
        flatbuffers::FlatBufferBuilder& builder, JSContext* ctx, JSValueConst value);
    // The box and panel over the element, or none; a dead element counts as none.
    void show_highlight(H5Element* element);
    // Makes the element (or nothing) the page's "$0".
    void set_inspected_element(H5Element* element);

private:
    // The commands, in member order; devtools_commands.cpp.
    void highlight_node(const wire::HighlightNode& command);
    void get_node(const wire::GetNode& command);
    void get_computed_style(const wire::GetComputedStyle& command);
    void set_pick_mode(const wire::SetPickMode& command);
    void set_attribute(const wire::SetAttribute& command);
    void select_highlighted(const wire::SelectHighlighted& command);
    void evaluate(const wire::Evaluate& command);
    void get_properties(const wire::GetProperties& command);
    void open_document_view(const wire::OpenDocumentView& command);
    void host_message(const wire::HostMessage& command);
    void get_statistics(const wire::GetStatistics& command);
    template <class Command, auto Handler>
    static void dispatch(H5Devtools& client, const void* body);
    using Dispatcher = void (*)(H5Devtools& client, const void* body);
    static const std::pair<wire::Command, Dispatcher> kCommands[];

    // The listeners that follow the page once the document view is open; devtools_hooks.cpp.
    void connect_view_listeners();
    void disconnect_view_listeners();
    void send_page_load_started();
    void watch_request(net::XMLHttpRequest& request);
    void watch_socket(net::WebSocket& socket);

    // What the socket delivers: handled while the frame has room for it, else kept for the next frames.
    void receive(std::string_view bytes, net::WS_FrameType frame_type);
    bool frame_has_room();
    void handle_counted(std::string_view bytes, net::WS_FrameType frame_type);
    void take_waiting_commands();
    void wait_for_next_frame();

    void flush();
    // Under pending_lock_.
    void keep_waiting(flatbuffers::DetachedBuffer message);
    void drop_waiting();
    // Listeners and tasks may outlive the client; they reach it only while it exists. Main thread only.
    template <class Action>
    auto while_alive(Action action) {
        return [weak = WeakPtr<H5Devtools>(this), action](auto&&... arguments) {
            if (const ObjectPtr<H5Devtools> alive = weak.lock()) action(*alive, arguments...);
        };
    }
    void on_script_created();
    void on_script_closing();
    void on_loaded();
    void start_observer();
    // The element that holds the highlight, made once per document.
    void ensure_overlay();
    void on_pick(const MouseRecord& mouse, bool& handled);
    JSContext* script_context() const;

    H5Window* const window_;
    ObjectPtr<net::WebSocket> socket_;
    // Once the server has closed it: a native socket keeps reading as open. Written under pending_lock_.
    bool socket_closed_ = false;
    H5Element* highlighted_ = nullptr;
    uint64_t highlighted_handle_ = 0;
    std::string address_;
    ObjectPtr<MutationObserver> observer_;
    script::ScriptVar inspector_;
    std::vector<script::ScriptVar> held_values_;
    size_t oldest_held_ = 0;  // Once the table is full, the entry that the next value replaces.
    bool view_open_ = false;
    std::unordered_map<uint64_t, H5Element*> nodes_;

    // Commands that arrived once the frame had spent its share, oldest first; those of a replaced socket go.
    struct WaitingCommand {
        std::string bytes;
        net::WS_FrameType frame_type;
    };
    std::deque<WaitingCommand> waiting_commands_;
    bool waits_for_next_frame_ = false;
    // The frame that the two counts below are of.
    uint32_t counted_frame_ = 0;
    int commands_in_frame_ = 0;
    double command_milliseconds_in_frame_ = 0;

    // Listeners on engine-wide signals, which the client removes; -1 while not connected.
    int console_listener_ = -1;
    int load_start_listener_ = -1;
    int load_finish_listener_ = -1;
    int request_listener_ = -1;
    int socket_listener_ = -1;
    int pick_listener_ = -1;
    // The loads are reported from any thread, and reach the client through this while it exists.
    struct Link {
        std::mutex lock;
        H5Devtools* client = nullptr;
    };
    std::shared_ptr<Link> link_ = std::make_shared<Link>();

    // The only state that other threads touch.
    std::mutex pending_lock_;
    std::vector<flatbuffers::DetachedBuffer> pending_;
    size_t pending_bytes_ = 0;
};

}  // namespace orvane
