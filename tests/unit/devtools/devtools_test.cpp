// A page's developer tools against a front end on loopback: a WebSocket server of the test's own that sends
// commands and reads the reports.
#include <gmock/gmock.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "common/public/Profiler.h"
#include "core/helper/codec/base64.h"
#include "core/helper/codec/compiled/FbsUtil.h"
#include "core/helper/codec/sha1.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/GlobalVar.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/window/H5Window.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "schemas/devtools_generated.h"
#include "support/LoopbackServers.h"
#include "support/RecordingHost.h"
#include "support/Sockets.h"

namespace orvane::test {
namespace {

namespace wire = devtools::wire;
using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

// Wakes the accept that waits on `listener`, and lets `server` end before the listener is gone. On Windows
// only closing a listener wakes its accept.
void stop_serving(sockets::Socket listener, std::jthread& server) {
    // Away from Windows this alone makes the blocked accept return, with the descriptor still
    // open.
    sockets::shut_down(listener);
#ifdef _WIN32
    sockets::close(listener);
    // The join comes after the close, or it would wait for an accept that nothing wakes.
    server.join();
#else
    server.join();
    // Closed only once the thread has ended. The system may hand a closed descriptor's number to
    // another socket at once, and the thread could then accept on that one.
    sockets::close(listener);
#endif
}

// One front end: it accepts a single connection, answers the opening handshake and keeps every binary message
// that arrives.
class FrontEnd {
public:
    // The socket is already listening and the url complete when the constructor returns, so a page
    // may connect before the thread has reached its first accept.
    FrontEnd() {
        uint16_t port = 0;
        listener_ = sockets::listen_on_loopback(port);
        url = "ws://127.0.0.1:" + std::to_string(port) + "/devtools";
        thread_ = std::jthread([this] { serve(); });
    }
    ~FrontEnd() {
        // The thread may be blocked reading from the page rather than accepting. Shutting the
        // connection down ends that read, so that serve() gets back to accept, which stop_serving
        // then wakes. Without this the join could wait for as long as the page stays connected.
        hang_up();
        stop_serving(listener_, thread_);
    }

    // The builder must be finished, since the pointer and size are those of a finished buffer.
    void send(const flatbuffers::FlatBufferBuilder& builder) {
        send_frame({reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize()});
    }
    template <class Body>
    void send(wire::Command member, flatbuffers::FlatBufferBuilder& builder, flatbuffers::Offset<Body> body) {
        // Union() drops the type of the body, so nothing but the caller ensures that it fits the
        // member. The builder is finished here and has to be cleared before it is used for another
        // command.
        builder.Finish(wire::CreateCommandMessage(builder, member, body.Union()));
        send(builder);
    }
    // Opcode 2 is a binary message, 1 is text and 8 is a close. Tests pass the others to see how
    // the page takes them.
    void send_frame(std::string_view payload, uint8_t opcode = 2) { send_bytes(frame_of(payload, opcode)); }
    static std::string frame_of(std::string_view payload, uint8_t opcode = 2) {
        // The high bit marks the only frame of its message. A server sends its frames unmasked, so
        // the length byte that follows has its top bit clear and no key comes after it.
        std::string frame{static_cast<char>(0x80 | opcode)};
        if (payload.size() < 126) {
            frame += static_cast<char>(payload.size());
        } else {
            // From 126 on, the length byte holds 126 and the length follows in two bytes, high
            // byte first: 300 is sent as 126, 1, 44. The form with eight bytes is not written, so
            // a payload must stay below 65536 bytes.
            frame += static_cast<char>(126);
            frame += static_cast<char>(payload.size() >> 8);
            frame += static_cast<char>(payload.size() & 0xff);
        }
        return frame += payload;
    }
    // Several frames sent together arrive together.
    void send_bytes(std::string_view bytes) {
        // Held for the whole send, so that serve() cannot close the socket in the middle of it.
        // With no page connected the bytes are dropped without a word, so a test should have heard
        // from the page before it sends.
        const std::lock_guard lock(peer_lock_);
        if (peer_ != sockets::none) sockets::send_all(peer_, bytes.data(), bytes.size());
    }
    void hang_up() {
        const std::lock_guard lock(peer_lock_);
        // Only shut down here. The thread that reads from the socket closes it, once its read has
        // failed.
        if (peer_ != sockets::none) sockets::shut_down(peer_);
    }

    // The next report that arrives, within the host's frames; null when none comes.
    // A body of the member Other is left out, which the verifier does not accept.
    const wire::ReportMessage* next(RecordingHost& host, bool verify = true) {
        // Waiting runs the host's frames, because the page does its work and sends its reports in
        // them. Only the test's thread touches taken_, so it needs no lock.
        if (!host.run_until([this] { return count() > taken_; })) return nullptr;
        const std::lock_guard lock(lock_);
        // Messages are never removed, and a deque does not move its elements when it grows at the
        // end. The pointer returned below, and whatever a test reads through it, therefore stays
        // valid while the front end lives.
        const std::string& bytes = messages_[taken_++];
        // Node records hold their children, so a deep page nests far, and the limit on depth is
        // raised to 1000. Alignment is not checked, since the bytes lie wherever the string put
        // them.
        flatbuffers::Verifier verifier(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 1000,
                                       1000000, false);
        // A failed check is noted, but the report is still read and returned.
        EXPECT_TRUE(!verify || verifier.VerifyBuffer<wire::ReportMessage>(nullptr));
        return flatbuffers::GetRoot<wire::ReportMessage>(bytes.data());
    }
    int connections() const { return connections_; }

    std::string url;

private:
    // The lock is released between this count and the read in next(). That does no harm, as the
    // list only grows.
    size_t count() {
        const std::lock_guard lock(lock_);
        return messages_.size();
    }

    // Each page load connects anew. The test's thread sends on the connection, so it changes under the lock.
    void serve() {
        // Ends when accept fails, which is what stop_serving brings about. Until then, the end of
        // one conversation leads to waiting for the next page.
        for (sockets::Socket peer; (peer = sockets::accept(listener_)) != sockets::none;) {
            {
                const std::lock_guard lock(peer_lock_);
                peer_ = peer;
            }
            // Counted before the first message is read, so a test that has received a report from
            // a connection also finds that connection counted.
            ++connections_;
            converse(peer);
            const std::lock_guard lock(peer_lock_);
            // The member is emptied under the same lock as the close, so a sender sees either an
            // open socket or none, and not a number that is already closed.
            sockets::close(std::exchange(peer_, sockets::none));
        }
    }

    void converse(sockets::Socket peer) {
        const auto read_exactly = [peer](void* buffer, size_t size) {
            return sockets::receive_exactly(peer, buffer, size);
        };
        std::string request;
        // Read one byte at a time, so that nothing beyond the blank line is taken. Those bytes
        // would belong to the first frame.
        for (char next; request.find("\r\n\r\n") == request.npos && read_exactly(&next, 1);) request += next;
        // 19 is the length of the header's name with its colon and blank, so the key starts right
        // after them.
        const size_t key = request.find("Sec-WebSocket-Key: ") + 19;
        // The handshake's proof: the client's key joined to the fixed text of the WebSocket
        // protocol, hashed, and the raw digest encoded. A client gives the connection up when this
        // does not match the key it sent.
        const std::string accept_key = base64_encode(sha1_bytes(
            request.substr(key, request.find("\r\n", key) - key) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"));
        const std::string reply =
            "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Accept: " +
            accept_key + "\r\n\r\n";
        sockets::send_all(peer, reply.data(), reply.size());
        // The first byte holds the opcode in its low four bits, the second the length in its low
        // seven. The loop ends when the connection does.
        for (uint8_t head[2]; read_exactly(head, 2);) {
            uint64_t size = head[1] & 0x7f;
            // 126 announces a length in two bytes and 127 one in eight, high byte first: the bytes
            // 1 and 44 give 1 << 8 | 44 = 300.
            if (size >= 126) {
                uint8_t extended[8];
                const size_t bytes = size == 126 ? 2 : 8;
                if (!read_exactly(extended, bytes)) return;
                size = 0;
                for (size_t i = 0; i < bytes; ++i) size = size << 8 | extended[i];
            }
            // The four bytes of the mask are read without looking at the mask bit, because a
            // client has to mask every frame it sends.
            uint8_t mask[4];
            std::string payload(size, '\0');
            if (!read_exactly(mask, 4) || !read_exactly(payload.data(), size)) return;
            // The key repeats every four bytes, and applying it a second time restores the text.
            for (size_t i = 0; i < size; ++i) payload[i] = static_cast<char>(payload[i] ^ mask[i % 4]);
            // Opcode 8 closes the conversation. The frame is neither kept nor answered, and
            // serve() closes the socket after the return.
            if ((head[0] & 0x0f) == 8) return;
            // Taken only to store the message, so the test can read earlier ones while this thread
            // waits for the next.
            const std::lock_guard lock(lock_);
            messages_.push_back(std::move(payload));
        }
    }

    sockets::Socket listener_ = sockets::none;
    // Guards peer_. It is separate from lock_, so a send that blocks does not keep arriving
    // messages from being stored.
    std::mutex peer_lock_;
    sockets::Socket peer_ = sockets::none;
    std::atomic<int> connections_ = 0;
    // Guards messages_, which the server's thread fills and the test's thread reads.
    std::mutex lock_;
    std::deque<std::string> messages_;
    size_t taken_ = 0;
    // Declared last, so it starts when the other members exist and is destroyed before them.
    std::jthread thread_;
};

const wire::NodeRecord* find_child(const wire::NodeRecord& parent, std::string_view name) {
    // Looks at direct children only and returns the first of that name, or null. A record must
    // have its list of children, even an empty one.
    for (const wire::NodeRecord* child : *parent.children()) {
        if (child->name()->string_view() == name) return child;
    }
    return nullptr;
}

template <class Record>
const Record* record_at(const wire::Mutations& mutations, wire::Mutation type, size_t index) {
    // The types and the bodies lie in two vectors of the same order. The body is untyped, so the
    // cast below is valid only after the type at the same index has matched; any other case gives
    // null.
    if (index >= mutations.records()->size() ||
        mutations.records_type()->GetEnum<wire::Mutation>(index) != type)
        return nullptr;
    return static_cast<const Record*>(mutations.records()->Get(index));
}

// Turns a value of the wire's union into short text that tests can compare. Objects and arrays
// show only their id, as "#3", which properties_of can then look up.
std::string text_of(const wire::ScriptValue type, const void* body) {
    switch (type) {
        case wire::ScriptValue::String: return static_cast<const wire::TextValue*>(body)->text()->str();
        case wire::ScriptValue::Int: return std::to_string(static_cast<const wire::IntValue*>(body)->value());
        case wire::ScriptValue::Number:
            // A floating-point number is printed with six decimals, so 1.5 becomes "1.500000".
            return std::to_string(static_cast<const wire::NumberValue*>(body)->value());
        case wire::ScriptValue::Object:
        case wire::ScriptValue::Array:
            return "#" + std::to_string(static_cast<const wire::ObjectRef*>(body)->id());
        case wire::ScriptValue::Null:
        case wire::ScriptValue::Undefined: return static_cast<const wire::TextValue*>(body)->text()->str();
        // The body is not read for this kind, as there is nothing in it to show.
        case wire::ScriptValue::Other: return "other";
        default: return "?";
    }
}

class Devtools : public testing::Test {
protected:
    Devtools() {
        // The second call names another address. The first client has to survive it, which shows
        // when the greeting still arrives at this front end.
        window.eval("startDevtools('" + front_end.url + "'); startDevtools('ws://127.0.0.1:1/')");
        // The greeting is taken here, so the first report that a test reads is already an answer
        // to its own command.
        const wire::ReportMessage* hello = front_end.next(host);
        EXPECT_TRUE(hello && hello->report_type() == wire::Report::Hello);
        if (hello) {
            EXPECT_THAT(hello->report_as_Hello()->user_agent()->str(), HasSubstr("Orvane/"));
        }
    }

    // "value" or "threw value", with the request id when it is not 0.
    std::string result_of(const std::string& code, uint32_t request = 0) {
        // The code travels as bytes with a length, not as a text field.
        flatbuffers::FlatBufferBuilder builder;
        front_end.send(wire::Command::Evaluate, builder,
                       wire::CreateEvaluate(
                           builder, request,
                           builder.CreateVector(reinterpret_cast<const uint8_t*>(code.data()), code.size())));
        return next_result();
    }
    std::string next_result() {
        // Takes the very next report and does not skip others. "no result" therefore also means
        // that something else came first, which several tests use to show that an earlier command
        // got no answer.
        const wire::ReportMessage* report = front_end.next(host);
        if (!report || report->report_type() != wire::Report::EvalResult) return "no result";
        const wire::EvalResult* result = report->report_as_EvalResult();
        return (result->exception() ? "threw " : "") + text_of(result->value_type(), result->value()) +
               (result->request_id() ? " @" + std::to_string(result->request_id()) : "");
    }

    // The listed keys and values, as "key=value".
    std::vector<std::string> properties_of(uint16_t object_id, bool verify = true) {
        flatbuffers::FlatBufferBuilder builder;
        front_end.send(wire::Command::GetProperties, builder, wire::CreateGetProperties(builder, object_id));
        const wire::ReportMessage* report = front_end.next(host, verify);
        std::vector<std::string> listed;
        if (!report || report->report_type() != wire::Report::Properties) return {"no reply"};
        // The reply repeats the id that was asked for, which ties it to this request.
        EXPECT_EQ(report->report_as_Properties()->object_id(), object_id);
        for (const wire::PropertyEntry* entry : *report->report_as_Properties()->entries())
            listed.push_back(text_of(entry->key_type(), entry->key()) + "=" +
                             text_of(entry->value_type(), entry->value()));
        return listed;
    }

    // Declared before the host: the address must exist when the page connects, and the server must
    // still be there while the host takes its windows down.
    FrontEnd front_end;
    RecordingHost host;
    TestWindow& window = host.show(R"(<body><div id=a title='' style='width:10px;height:10px'>ab</div>
        </body>)");
};

TEST_F(Devtools, TheFrontEndReadsTheTreeEditsItAndSeesTheMutation) {
    flatbuffers::FlatBufferBuilder builder;
    // The answer is a single record that holds the whole tree, each node containing its children.
    front_end.send(wire::Command::OpenDocumentView, builder, wire::CreateOpenDocumentView(builder));
    const wire::ReportMessage* report = front_end.next(host);
    ASSERT_TRUE(report && report->report_type() == wire::Report::NodeRecord);
    const wire::NodeRecord& root = *report->report_as_NodeRecord();
    // The root has no parent, and 0 stands for that.
    EXPECT_EQ(root.parent_id(), 0u);
    const wire::NodeRecord* body = find_child(root, "body");
    ASSERT_TRUE(body);
    const wire::NodeRecord* div = find_child(*body, "div");
    ASSERT_TRUE(div);
    EXPECT_EQ(div->parent_id(), body->id());
    ASSERT_EQ(div->attributes()->size(), 2u);  // The empty title is left out; id and style stay.
    EXPECT_EQ(div->attributes()->Get(0)->key()->str() + div->attributes()->Get(1)->key()->str(), "idstyle");
    // Text nodes come as children too, under the name "string", with their content in a field of
    // its own.
    const wire::NodeRecord* text = find_child(*div, "string");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text()->str(), "ab");
    // The container of the highlight, made when the view opened, is left out.
    EXPECT_EQ(window.eval("getDevtoolsDom().parentNode.tagName"), "body");
    for (const wire::NodeRecord* child : *body->children()) {
        for (const wire::KeyValue* attribute : *child->attributes())
            EXPECT_NE(attribute->value()->str(), "__ov_internal_devtools");
    }

    const uint64_t div_id = div->id();
    builder.Clear();
    // This kind sets one property of the inline style; the height that is already there has to
    // stay.
    front_end.send(wire::Command::SetAttribute, builder,
                   wire::CreateSetAttribute(builder, div_id, wire::AttributeKind::Style,
                                            wire::CreateKeyValue(builder, builder.CreateString("width"),
                                                                 builder.CreateString("30px"))));
    builder.Clear();
    front_end.send(wire::Command::SetAttribute, builder,
                   wire::CreateSetAttribute(builder, div_id, wire::AttributeKind::Attribute,
                                            wire::CreateKeyValue(builder, builder.CreateString("title"),
                                                                 builder.CreateString("named"))));
    // The style edit tells of the style attribute, which keeps its text; then comes the title.
    std::vector<std::string> changes;
    // The two edits may arrive in one report or in two, so the loop gathers records until it has
    // both. A report of another kind, or none at all, ends it and fails the comparison below.
    while (changes.size() < 2 && (report = front_end.next(host)) &&
           report->report_type() == wire::Report::Mutations) {
        const wire::Mutations& mutations = *report->report_as_Mutations();
        for (size_t i = 0; i < mutations.records()->size(); ++i) {
            const auto* change =
                record_at<wire::AttributeMutation>(mutations, wire::Mutation::AttributeMutation, i);
            ASSERT_TRUE(change);
            EXPECT_EQ(change->target_id(), div_id);
            changes.push_back(change->name()->str() + "=" + change->value()->str());
        }
    }
    EXPECT_THAT(changes, testing::ElementsAre("style=width:10px;height:10px", "title=named"));
    // The new width reaches the layout only when frames run, and both clientWidth and the computed
    // style below are read from that layout.
    host.run_frames(2);
    EXPECT_EQ(window.eval("document.getElementById('a').clientWidth"), "30");

    builder.Clear();
    front_end.send(wire::Command::GetComputedStyle, builder, wire::CreateGetComputedStyle(builder, div_id));
    report = front_end.next(host);
    ASSERT_TRUE(report);
    ASSERT_EQ(report->report_type(), wire::Report::ComputedStyle);
    const auto* computed = report->report_as_ComputedStyle()->computed();
    // The properties come in a fixed order, with the width at index 5. A property added to the
    // list changes this count, and one put before the width moves the index as well.
    ASSERT_EQ(computed->size(), 35u);
    EXPECT_EQ(computed->Get(5)->key()->str() + "=" + computed->Get(5)->value()->str(), "width=30.000000px");
    // The element that the front end is dealing with can be reached from the page's scripts as $0.
    EXPECT_EQ(window.eval("$0.id"), "a");

    // A child-list change reaches the front end with the new node's record.
    window.eval("document.getElementById('a').appendChild(document.createElement('span'))");
    report = front_end.next(host);
    ASSERT_TRUE(report && report->report_type() == wire::Report::Mutations);
    // The record names the parent as its target and carries the new child in full, so the front
    // end need not ask for it.
    const auto* added = record_at<wire::ChildListMutation>(*report->report_as_Mutations(),
                                                           wire::Mutation::ChildListMutation, 0);
    ASSERT_TRUE(added && added->added()->size() == 1);
    EXPECT_EQ(added->target_id(), div_id);
    EXPECT_EQ(added->added()->Get(0)->name()->str(), "span");
}

TEST_F(Devtools, TheHighlightFollowsTheFrontEndAndThePointer) {
    flatbuffers::FlatBufferBuilder builder;
    front_end.send(wire::Command::OpenDocumentView, builder, wire::CreateOpenDocumentView(builder));
    const wire::ReportMessage* report = front_end.next(host);
    ASSERT_TRUE(report && report->report_type() == wire::Report::NodeRecord);
    const uint64_t div_id = find_child(*find_child(*report->report_as_NodeRecord(), "body"), "div")->id();
    builder.Clear();
    front_end.send(wire::Command::HighlightNode, builder, wire::CreateHighlightNode(builder, div_id));
    builder.Clear();
    // Pick mode is switched on while the highlight already stands on the div, so the first checks
    // see both at work.
    front_end.send(wire::Command::SetPickMode, builder, wire::CreateSetPickMode(builder, true));
    // The box and the panel are not part of what the front end sees, and their arrow image loads.
    const auto next_besides_mutations = [&] {
        // Leaves the report it stopped at in `report`, which the assertions further down go on to
        // read.
        while ((report = front_end.next(host)) && (report->report_type() == wire::Report::Mutations ||
                                                   report->report_type() == wire::Report::ResourceLoad)) {
            if (report->report_type() != wire::Report::Mutations) continue;
            const wire::Mutations& mutations = *report->report_as_Mutations();
            for (size_t i = 0; i < mutations.records()->size(); ++i) {
                const auto* change =
                    record_at<wire::ChildListMutation>(mutations, wire::Mutation::ChildListMutation, i);
                // A null change is a record of another type and may pass. A child-list record must
                // not add anything, for a new child here would be part of the highlight itself.
                EXPECT_TRUE(!change || change->added()->size() == 0);
            }
        }
        // NONE when the host's frames ran out without another report.
        return report ? report->report_type() : wire::Report::NONE;
    };
    // Nothing else comes before the answer to an evaluation sent now.
    const auto nothing_else = [&] {
        // Commands are answered in order, so if the first report that counts is this answer,
        // nothing was sent before it. That is quicker and surer than waiting for silence.
        builder.Clear();
        front_end.send(wire::Command::Evaluate, builder, wire::CreateEvaluate(builder, 9));
        return next_besides_mutations() == wire::Report::EvalResult;
    };
    EXPECT_TRUE(nothing_else());
    const std::string panel = R"([overlay.style.visibility, overlay.style.width, inspector.etag.innerText,
        inspector.eidclass.innerText, inspector.esize.firstChild.textContent, overlay.getGlobalMatrix().join()])";
    // The div lies at the top left and is 10 by 10, so the box has its width and an identity
    // matrix.
    EXPECT_EQ(window.eval(panel), "visible,10px,div,#a,10.0 x 10.0,1,0,0,1,0,0");
    // The panel changes every frame while it is shown, and nothing of that is reported.
    host.run_frames(5);
    builder.Clear();
    // Mutations are not skipped this time, only loads. A single report about the changing panel
    // would be taken for the answer and fail the check.
    front_end.send(wire::Command::Evaluate, builder, wire::CreateEvaluate(builder, 10));
    while ((report = front_end.next(host)) && report->report_type() == wire::Report::ResourceLoad) continue;
    ASSERT_TRUE(report);
    EXPECT_EQ(report->report_type(), wire::Report::EvalResult);
    // The box is drawn over the element, its colour inside a border of one pixel.
    host.run_frames(2);
    const std::vector<OvDrawRectBuffer> rects = window.records<OvDrawRectBuffer>();
    // The box is found by its fill colour, which nothing else on this page uses.
    const auto box = std::ranges::find_if(rects, [](const OvDrawRectBuffer& rect) {
        return rect.color.r == 7 && rect.color.g == 128 && rect.color.b == 244;
    });
    ASSERT_NE(box, rects.end());
    // The border takes one pixel from each side, 10 - 2 = 8, and moves the fill one pixel to the
    // right.
    EXPECT_EQ(box->rect.width, 8);
    EXPECT_EQ(box->rect.height, 8);
    EXPECT_EQ(box->matrix.e, 1);

    // Pick mode: hovering another element reports it and moves the highlight; a press ends it.
    OvOnMouseEvent(window.handle, 300, 300, 0, 0, 0, false);
    // The pointer is far outside the 10 by 10 div, so another element lies under it.
    ASSERT_EQ(next_besides_mutations(), wire::Report::NodePicked);
    EXPECT_NE(report->report_as_NodePicked()->node_id(), div_id);
    // 0 tells that the node was only hovered; the press below reports 1.
    EXPECT_EQ(report->report_as_NodePicked()->click(), 0);
    OvOnMouseEvent(window.handle, 301, 300, 0, 0, 0, false);  // The same element again.
    EXPECT_TRUE(nothing_else());
    OvOnMouseEvent(window.handle, 5, 5, 0, 0, OV_BUTTON_PRIMARY, true);
    ASSERT_EQ(next_besides_mutations(), wire::Report::NodePicked);
    EXPECT_EQ(report->report_as_NodePicked()->node_id(), div_id);
    EXPECT_EQ(report->report_as_NodePicked()->click(), 1);
    // Picking a node also takes the highlight away.
    EXPECT_EQ(window.eval("overlay.style.visibility"), "hidden");
    OvOnMouseEvent(window.handle, 300, 300, 0, 0, 0, false);  // Pick mode has ended.
    EXPECT_TRUE(nothing_else());
}

TEST_F(Devtools, EvaluationAndObjectInspection) {
    // Ids are given out from 0 as objects are reported, so this is the first one, and the array
    // below gets 1. The numbers in between take none. The id of the request comes back with the
    // answer.
    EXPECT_EQ(result_of("({n: 1, s: 'x\\0y'})", 7), "#0 @7");
    EXPECT_EQ(result_of("throw 1"), "threw 1");
    EXPECT_EQ(result_of("1.5"), "1.500000");
    EXPECT_EQ(result_of("[1, 2]"), "#1");
    const std::vector<std::string> listed = properties_of(0);
    EXPECT_THAT(listed, Contains("n=1"));
    EXPECT_THAT(listed, Contains("s=x"));  // Texts end at a zero character.
    EXPECT_THAT(properties_of(1), testing::ElementsAre("0=1", "1=2"));
    // An index that names nothing gets no reply.
    flatbuffers::FlatBufferBuilder builder;
    // If this got a reply, the next line would read it in place of its own answer and see "no
    // result".
    front_end.send(wire::Command::GetProperties, builder, wire::CreateGetProperties(builder, 1000));
    EXPECT_EQ(result_of("'after'"), "after");

    // Big integers keep their low 32 bits, as numbers do.
    EXPECT_EQ(result_of("5n"), "5");
    // 2 to the 40th has nothing in the low 32 bits, so only the 7 is left.
    EXPECT_EQ(result_of("2n ** 40n + 7n"), "7");
    // The value is -2147483649. Its low 32 bits are 0x7FFFFFFF, which is positive again.
    EXPECT_EQ(result_of("-(2n ** 31n) - 1n"), "2147483647");

    // Object ids have 13 bits of index: past them, each new value takes the place of the oldest.
    const std::string array = result_of("Array.from({length: 8200}, (_, index) => ({index}))");
    // The array took one id itself, and its items get the following ones when they are listed. If
    // the array is #2, the first item is #3.
    const int first = std::stoi(array.substr(1)) + 1;
    const std::vector<std::string> many = properties_of(static_cast<uint16_t>(first - 1));
    ASSERT_EQ(many.size(), 8200u);
    // The item that gets the highest id, 8191. With a first id of 3 this is item 8188; the item
    // after it starts again at 0.
    const int last = 8191 - first;
    EXPECT_EQ(many[last], std::to_string(last) + "=#8191");
    EXPECT_EQ(many[last + 1], std::to_string(last + 1) + "=#0");
    EXPECT_EQ(many[last + 2], std::to_string(last + 2) + "=#1");
    // Id 1 named the array [1, 2] earlier in the test. Now it leads to the item that took its
    // place.
    EXPECT_THAT(properties_of(1), Contains("index=" + std::to_string(last + 2)));
}

// One line for each report of the page's activity; other reports give "".
std::string describe(const wire::ReportMessage& report) {
    // Fields that were not sent are null, and both helpers turn them into empty text.
    const auto text = [](const flatbuffers::String* content) { return content ? content->str() : ""; };
    const auto bytes = [](const flatbuffers::Vector<uint8_t>* content) {
        return content ? std::string(content->begin(), content->end()) : "";
    };
    switch (report.report_type()) {
        case wire::Report::ConsoleMessage: {
            const wire::ConsoleMessage& message = *report.report_as_ConsoleMessage();
            std::string line = "console " + std::to_string(message.level()) + " " + text(message.text());
            // The arguments and their types are two vectors read side by side, and a message
            // without arguments may lack both.
            for (size_t i = 0; message.args() && i < message.args()->size(); ++i)
                line += " | " +
                        text_of(message.args_type()->GetEnum<wire::ScriptValue>(i), message.args()->Get(i));
            return line;
        }
        case wire::Report::XhrEvent: {
            const wire::XhrEvent& event = *report.report_as_XhrEvent();
            // Each accessor gives null unless the event is of its type, so the first that does not
            // tells which one it is.
            if (const auto* open = event.event_as_XhrRequest())
                return "xhr open " + text(open->method()) + (open->async() ? " async" : "");
            if (const auto* send = event.event_as_XhrSend()) return "xhr send " + bytes(send->body());
            if (const auto* load = event.event_as_XhrLoad())
                return "xhr load " + std::to_string(load->status()) + " " + bytes(load->body());
            // Reached when none of the three above matched, so the event has to be a failure: its
            // body is read without a check.
            return "xhr fail " + text(event.event_as_XhrFailure()->message());
        }
        case wire::Report::WebSocketEvent: {
            const wire::WebSocketEvent& event = *report.report_as_WebSocketEvent();
            if (event.event_as_WebSocketCreated()) return "socket created";
            if (event.event_as_WebSocketOpen()) return "socket open";
            if (const auto* sent = event.event_as_WebSocketSent())
                return "socket sent " + text(sent->frame()) + " " + bytes(sent->data());
            if (const auto* received = event.event_as_WebSocketReceived())
                return "socket received " + text(received->frame()) + " " + bytes(received->data());
            if (const auto* closed = event.event_as_WebSocketClose())
                return "socket close " + std::to_string(closed->code());
            return "socket error";
        }
        case wire::Report::PageLoadStarted:
            return "load started " + text(report.report_as_PageLoadStarted()->url());
        case wire::Report::ResourceLoad: {
            const wire::ResourceLoad& load = *report.report_as_ResourceLoad();
            // State 0 is a load that begins and 1 one that is done. The first has no data yet, so
            // its line ends in a blank.
            return "resource " + std::to_string(load.state()) + " " + text(load.url()) + " " +
                   bytes(load.data());
        }
        default: return "";
    }
}

TEST_F(Devtools, TheOpenViewFollowsConsoleErrorsRequestsSocketsAndLoads) {
    LoopbackServers servers;
    // Created before the view is open, to show below that only later sockets are reported.
    window.eval("var early = new WebSocket('" + servers.ws + "/echo')");
    flatbuffers::FlatBufferBuilder builder;
    front_end.send(wire::Command::OpenDocumentView, builder, wire::CreateOpenDocumentView(builder));
    ASSERT_TRUE(front_end.next(host));
    // The text shows the whole number, 4294967296 + 5, but the argument keeps its low 32 bits,
    // which are 5. The evaluation goes on after the call.
    EXPECT_EQ(window.eval("console.log('big', 2n ** 32n + 5n); 'went on'"), "went on");
    // The addresses of the servers are spliced in between the raw strings. The error is thrown
    // from a timer, so that it goes uncaught and reaches the console instead of failing this
    // evaluation. The socket sends once it is open and closes when the echo is back.
    window.eval(R"(
        var http = ')" +
                servers.http + R"(', ws = ')" + servers.ws + R"(';
        console.log('hi', {a: 1}); console.debug('hidden'); console.warn('careful');
        setTimeout(() => { throw new Error('bad') });
        const socket = new WebSocket(ws + '/echo');
        socket.onopen = () => socket.send('ping');
        socket.onmessage = () => socket.close();
        const xhr = new XMLHttpRequest();
        xhr.open('post', http + '/answer?body=ok');
        xhr.send('sent');)");
    std::vector<std::string> seen;
    uint64_t socket_id = 0;
    // The page closes its socket after the echo, so this line marks the end of the exchange. If
    // the reports stop earlier, the failure prints those seen so far.
    while (std::ranges::find(seen, "socket close 1000") == seen.end()) {
        const wire::ReportMessage* report = front_end.next(host);
        ASSERT_TRUE(report) << testing::PrintToString(seen);
        if (std::string line = describe(*report); !line.empty()) seen.push_back(line);
        if (const auto* event = report->report_as_WebSocketEvent()) {
            if (const auto* created = event->event_as_WebSocketCreated()) socket_id = created->id();
        }
    }
    // Timers, the socket and the request finish in no fixed order, so the lines are looked for
    // anywhere. The method was written as "post" and is reported in capitals.
    for (const char* expected :
         {"console 0 big 4294967301 | big | 5", "console 0 hi [object Object] | hi | #0",
          "console 2 careful | careful", "socket created", "socket open", "socket sent text ping",
          "socket received text ping", "xhr open POST async", "xhr send sent", "xhr load 200 ok"})
        EXPECT_THAT(seen, Contains(expected));
    EXPECT_THAT(seen, Contains(testing::StartsWith("console 3 ")));
    EXPECT_THAT(seen, Contains(HasSubstr("bad")));
    // console.debug runs but is not reported.
    EXPECT_THAT(seen, testing::Not(Contains(HasSubstr("hidden"))));
    EXPECT_EQ(std::ranges::count(seen, "socket created"), 1);  // The early socket is not followed.

    // A socket's id names no node.
    ASSERT_NE(socket_id, 0u);
    builder.Clear();
    front_end.send(wire::Command::GetNode, builder, wire::CreateGetNode(builder, socket_id));
    builder.Clear();
    front_end.send(wire::Command::Evaluate, builder, wire::CreateEvaluate(builder, 5));
    const wire::ReportMessage* answer;
    // Reports of the activity above may still be on their way. They are passed over, as long as
    // none of them is a node.
    while ((answer = front_end.next(host)) && answer->report_type() != wire::Report::EvalResult)
        EXPECT_NE(answer->report_type(), wire::Report::NodeRecord);
    EXPECT_TRUE(answer);

    // The page navigates: the front end is connected afresh, and follows the new page. What was queued before
    // the old page unloaded is gone.
    host.files["unity://ui/next.html"] = "<body>next<script src=next.js></script></body>";
    host.files["unity://ui/next.js"] = "console.log('next')";
    window.eval("location.href = 'next.html'");
    seen.clear();
    // No command opens the view for the new page, yet its tree arrives: the open view carries over
    // to the new connection.
    for (const wire::ReportMessage* report; (report = front_end.next(host));) {
        if (report->report_type() == wire::Report::NodeRecord) break;
        // Kept even when the line is empty, unlike above, so a report of any other kind would show
        // up in the exact comparison below.
        seen.push_back(describe(*report));
    }
    EXPECT_EQ(front_end.connections(), 2);
    EXPECT_THAT(seen, testing::ElementsAre("resource 0 unity://ui/next.js ",
                                           "resource 1 unity://ui/next.js console.log('next')",
                                           "console 0 next | next"));
}

TEST_F(Devtools, ReportsThatNothingWillTakeAreDroppedAndThoseThatWaitAreBounded) {
    flatbuffers::FlatBufferBuilder builder;
    front_end.send(wire::Command::OpenDocumentView, builder, wire::CreateOpenDocumentView(builder));
    ASSERT_TRUE(front_end.next(host));
    void* vm[2];
    ASSERT_TRUE(OvGetWindowVM(window.handle, vm));
    // The second pointer is the script context of the page, and the window that owns it leads to
    // the client under test.
    H5Devtools& client = *H5Window::find_by_script_state(static_cast<JSContext*>(vm[1]))->devtools();
    ASSERT_TRUE(client.is_connected());
    // Each of these reports holds two copies of the text, so that they come to more than the bound.
    const auto report_much = [&] {
        // Each text is 1 << 20 characters, so 20 messages with two copies each come to about 40
        // MiB.
        window.eval("for (let i = 0; i < 20; ++i) console.log('x'.repeat(1 << 20))");
    };

    // A close frame whose two bytes are the status 0x03e8, which is 1000, the normal end of a
    // connection.
    front_end.send_frame("\x03\xe8", 8);
    front_end.hang_up();
    // The client learns of the end only while frames run, so the test waits for that before it
    // writes more.
    ASSERT_TRUE(host.run_until([&] { return !client.is_connected(); }));
    report_much();
    EXPECT_EQ(client.waiting_bytes(), 0u)
        << "the server is gone, and no later one takes an old page's reports";

    // While a new connection is being made, reports wait for it, within the bound.
    client.connect();
    report_much();
    // Above zero shows that reports do wait for the new connection; the next line shows that the
    // excess is dropped and not kept.
    EXPECT_GT(client.waiting_bytes(), 0u);
    EXPECT_LE(client.waiting_bytes(), H5Devtools::kMostWaitingBytes);
    host.take_log();
}

// A flood of evaluations sent at once: each frame takes on a bounded share of them, they are answered in
// order, and none of them starts the page compiler.
TEST_F(Devtools, AFloodOfEvaluationsIsSpreadOverFramesInOrderAndStartsNoProcess) {
    // Puts the engine's page compiler back, and clears the folder, however the test ends.
    struct Scratch {
        ~Scratch() {
            // The service is put back before the folder goes, so the engine is not left with a
            // compiler whose place no longer exists.
            Container::instance().set_service<FbsUtil>(tool);
            remove_path(path);
        }
        // The process id keeps test runs at the same time out of each other's folder.
        const std::string path = testing::TempDir() + "devtools-" + std::to_string(getpid());
        // Taken when the struct is made, which has to be before the service is replaced further
        // down.
        const ObjectPtr<FbsUtil> tool{&Container::instance().service<FbsUtil>()};
    } scratch_folder;
    const std::string& scratch = scratch_folder.path;
    ASSERT_TRUE(create_directories(scratch));
#ifndef _WIN32
    // The page compiler, behind a script that notes each run.
    const std::string real_tool = std::string(path_directory(getModulePath())) + "ofbs";
    // The note goes to the script's own path with ".runs" added, the file that the end of the test
    // looks for. The script then hands over to the real compiler, so a start would otherwise go as
    // usual.
    ASSERT_TRUE(write_file(scratch + "/ofbs",
                           "#!/bin/sh\necho ran >> \"$0.runs\"\nexec '" + real_tool + "' \"$@\"\n"));
    // A written file is not executable by itself. Without this the script could not start, and the
    // missing note would prove nothing.
    std::filesystem::permissions(scratch + "/ofbs", std::filesystem::perms::owner_all);
#endif
    Container::instance().set_service<FbsUtil>(make_object<FbsUtil>(std::vector<std::string>{scratch}));

    window.eval("var evaluated = 0");
    constexpr int kFlood = 1000;
    // All the frames are joined and sent in one go, so the page has a backlog to spread. Sent one
    // at a time, they could arrive over many frames by themselves.
    std::string frames;
    for (int request = 1; request <= kFlood; ++request) {
        flatbuffers::FlatBufferBuilder builder;
        const std::string_view code = "++evaluated";
        builder.Finish(wire::CreateCommandMessage(
            builder, wire::Command::Evaluate,
            wire::CreateEvaluate(
                builder, request,
                builder.CreateVector(reinterpret_cast<const uint8_t*>(code.data()), code.size()))
                .Union()));
        frames += FrontEnd::frame_of(
            {reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize()});
    }
    front_end.send_bytes(frames);
    int handled = 0, most_in_a_frame = 0, frames_with_work = 0;
    EXPECT_TRUE(host.run_until([&] {
        // Read directly in the window and not through the front end, so the reading adds no
        // command to the flood. The growth since the last look is the work of one frame: from 200
        // to 250 would be 50 commands.
        const int now = std::stoi(window.eval("evaluated"));
        most_in_a_frame = std::max(most_in_a_frame, now - handled);
        frames_with_work += now > handled;
        handled = now;
        return handled == kFlood;
    }));
    EXPECT_LE(most_in_a_frame, H5Devtools::kMostCommandsPerFrame);
    // Without this, a flood handled within a single frame could pass.
    EXPECT_GT(frames_with_work, 1);
    // The counter grows by one with each evaluation, so request 5 must answer 5. One out of order
    // would put the later ones off too, so the first mismatch stops the test.
    for (int request = 1; request <= kFlood; ++request) {
        const std::string answer = std::to_string(request);
        ASSERT_EQ(next_result(), answer + " @" + answer);
    }
    // Text that compiles only as a module runs as one; text that does not compile throws what its compiled
    // form raises, with the line.
    EXPECT_EQ(result_of("export const exported = 1; ++evaluated"), "undefined");
    // The module's code really ran: it raised the counter once more, to 1001.
    EXPECT_EQ(window.eval("evaluated"), std::to_string(kFlood + 1));
    // The error is an object and gets an id, the first one on this page.
    EXPECT_EQ(result_of("1 +"), "threw #0");
    EXPECT_THAT(host.take_log(),
                Contains("[jserr] InternalError: unexpected token in expression: '' (devtools.eval:1)\n"));
    // The file exists only if the script ran, so failing to read it is the result that is wanted.
    EXPECT_FALSE(read_file(scratch + "/ofbs.runs")) << "the page compiler was started";
}

TEST_F(Devtools, AnotherWindowsSocketOutlivesTheClientThatFollowedIt) {
    LoopbackServers servers;
    flatbuffers::FlatBufferBuilder builder;
    front_end.send(wire::Command::OpenDocumentView, builder, wire::CreateOpenDocumentView(builder));
    ASSERT_TRUE(front_end.next(host));
    TestWindow& other = host.show("<body></body>");
    // The other window sends one message when its socket opens and counts the echoes that come
    // back.
    other.eval("var heard = 0, socket = new WebSocket('" + servers.ws +
               "/echo'); socket.onopen = () => socket.send('one'); socket.onmessage = () => ++heard");
    const wire::ReportMessage* report;
    while ((report = front_end.next(host)) && !report->report_as_WebSocketEvent()) continue;
    ASSERT_TRUE(report);  // The client follows sockets of every window.
    // Takes the client away while the other page's socket, which it was following, is still in
    // use.
    window.destroy();
    ASSERT_TRUE(host.run_until([&] { return other.eval("heard") == "1"; }));
    // A second message goes both ways after the client is gone, so neither sending nor receiving
    // depends on it.
    other.eval("socket.send('two')");
    EXPECT_TRUE(host.run_until([&] { return other.eval("heard") == "2"; }));
}

TEST_F(Devtools, BadMessagesAndAVanishedFrontEndLeaveThePageRunning) {
    flatbuffers::FlatBufferBuilder builder;
    // Two payloads of 7 and 8 bytes that hold no message. None of the bad frames from here on may
    // be answered, as the first report read below has to be the evaluation's.
    front_end.send_frame("1234567");
    front_end.send_frame("12345678");
    builder.Finish(
        wire::CreateCommandMessage(builder, wire::Command::GetNode, wire::CreateGetNode(builder, 1).Union()));
    // The same message as the next one, but cut short by 6 bytes, so it ends inside its own data.
    front_end.send_frame({reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize() - 6});
    // Complete this time, but sent as text, where commands are expected as binary.
    front_end.send_frame({reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize()}, 1);
    // No text, and an unknown node.
    builder.Clear();
    front_end.send(wire::Command::HostMessage, builder, wire::CreateHostMessage(builder));
    builder.Clear();
    // Names a node that does not exist and carries no key or value either.
    front_end.send(wire::Command::SetAttribute, builder,
                   wire::CreateSetAttribute(builder, 1, wire::AttributeKind::Style));
    builder.Clear();
    front_end.send(wire::Command::Evaluate, builder, wire::CreateEvaluate(builder, 3));
    EXPECT_EQ(next_result(), "undefined @3");  // Without code, nothing runs.
    // The host message had no text, so nothing may have been put on the clipboard.
    EXPECT_EQ(host.clipboard.value_or(""), "");

    // Items are split at commas and not trimmed; each asked-for text is filled, the others stay empty.
    const auto statistics = [&](const char* items) {
        builder.Clear();
        front_end.send(wire::Command::GetStatistics, builder,
                       wire::CreateGetStatistics(builder, builder.CreateString(items)));
        const wire::ReportMessage* report = front_end.next(host);
        if (!report || report->report_type() != wire::Report::Statistics) return std::string("no reply");
        const wire::Statistics& texts = *report->report_as_Statistics();
        // The full texts hold figures that change from run to run, so only the first word is
        // compared: leading blanks are skipped and the word ends at a colon or a blank. Text
        // without any word gives "-".
        const auto first_word = [](const wire::StatText* text) {
            const std::string content = text->text()->str();
            const size_t start = content.find_first_not_of("\n\t ");
            return start == content.npos ? "-"
                                         : content.substr(start, content.find_first_of(": ", start) - start);
        };
        return first_word(texts.count()) + " " + first_word(texts.memory()) + " " + first_word(texts.frame());
    };
    // The second item is " memory" with its blank, which matches nothing, so its text stays empty.
    EXPECT_EQ(statistics("count, memory"), "Async - -");
    EXPECT_EQ(statistics("memory,frame"), "- alloc update");
    EXPECT_EQ(statistics(""), "- - -");
    EXPECT_THAT(host.take_log(), Contains(HasSubstr("devtools recv invalid buffer1")));
    // A highlight before the view is open still finds its container.
    builder.Clear();
    front_end.send(wire::Command::HighlightNode, builder, wire::CreateHighlightNode(builder, 1));
    builder.Clear();
    front_end.send(wire::Command::Evaluate, builder, wire::CreateEvaluate(builder, 4));
    EXPECT_EQ(next_result(), "undefined @4");
    // A highlight that did not find its container would fail inside a script and leave this in the
    // log.
    EXPECT_THAT(host.take_log(), testing::Not(Contains(HasSubstr("TypeError"))));

    // The connection is cut without a close frame. The page must go on running scripts and still
    // be able to load another document.
    front_end.hang_up();
    host.run_frames(5);
    EXPECT_EQ(window.eval("1 + 1"), "2");
    window.load_html("<body>again</body>");
    EXPECT_EQ(window.eval("document.body.textContent"), "again");
}

}  // namespace
}  // namespace orvane::test

namespace orvane::test {
namespace {

// The zones that the script hook opens, which are those without a function text, and where they close.
struct ZoneRecorder : Profiler::ExtProfiler {
    void begin(uint32_t line, const char* file, const char* function, const char* label) override {
        // An empty text marks a zone of the hook, while null does not; the pointer is tested
        // first, as it is read right after.
        const bool ours = function && !*function;
        // Zones of other origin are pushed too, as empty strings. end() does not say which zone it
        // closes, so the stack has to hold them all to stay in step.
        open.push_back(ours ? std::string(label) : std::string());
        if (ours) events.push_back(std::string(label) + " " + file + ":" + std::to_string(line));
    }
    void end() override {
        // A zone may have begun before the recorder was set, and its end then finds nothing open.
        if (open.empty()) return;
        if (!open.back().empty()) events.push_back("end " + open.back());
        open.pop_back();
    }
    std::vector<std::string> open, events;
};

TEST(ScriptProfiling, SetJSHookTimesEachCallFromTheNextFrameOn) {
    ZoneRecorder recorder;  // Outlives the engine, which tells it of its last zones.
    RecordingHost host;
    GlobalVar::instance().setProfiler(&recorder);
    TestWindow& window = host.show(
        "<body><script>\nfunction inner() { return 1 }\nfunction outer() { return inner() }"
        "</script></body>");
    // The hook does not take effect within the frame that asks for it, so this call of outer()
    // leaves no event.
    window.eval("setJSHook(1); outer()");
    EXPECT_THAT(recorder.events, IsEmpty());
    host.run_frames(1);
    window.eval("outer()");
    // The comparison is exact: zones nest as the calls do, the evaluation outermost, and each
    // closes before the one that called it.
    EXPECT_THAT(recorder.events,
                testing::ElementsAre("<eval> <test>:1", "outer unity://ui/page.html?line=1&tag=script:3",
                                     "inner unity://ui/page.html?line=1&tag=script:2", "end inner",
                                     "end outer", "end <eval>"));

    window.eval("setJSHook(0)");
    // Switching off waits for a frame as well.
    host.run_frames(1);
    // The evaluation that switched the hook off was itself still timed, so its events are cleared
    // before the last check.
    recorder.events.clear();
    window.eval("outer()");
    EXPECT_THAT(recorder.events, IsEmpty());
}

}  // namespace
}  // namespace orvane::test
