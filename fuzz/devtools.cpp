// What the developer tools read from their front end: each input is either one message as it came off the
// socket, or a series of well-formed commands whose fields the input chooses, with frames in between. A
// client lives for one input, on a window that is replaced now and then, since every client connects to its
// window's signals for the window's lifetime.
#include <string>
#include <vector>

#include "FuzzHost.h"
#include "FuzzInput.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "core/net/WebSocket.h"

namespace {

using namespace orvane;
using fuzz::FuzzInput;
namespace wire = devtools::wire;

constexpr std::string_view kPage = R"(<html><head><style>
.a { display: flex; padding: 4px; } .b { overflow: scroll; height: 40px; } .hidden { display: none; }
</style></head><body><div class="a" id="first"><span>text</span><input value="edit"/></div>
<div class="b"><p>long text</p><img src="unity://ui/missing.png"/></div><ul><li>one</li><li>two</li></ul>
<div class="hidden">gone</div><!-- note --></body></html>)";

constexpr std::string_view kMarkup =
    R"(<div class="a" id="first"><span>text</span><input value="edit"/></div>)"
    R"(<div class="b"><p>long text</p><img src="unity://ui/missing.png"/></div><ul><li>one</li><li>two</li></ul>)"
    R"(<div class="hidden">gone</div><!-- note -->)";

// Script is what Evaluate runs as it is; the script engine is not what this target tests, so the code comes
// from this list, and gives values of every kind for the reports and for GetProperties.
constexpr const char* kExpressions[] = {
    "document.body",
    "({ a: 1, b: 'two', c: [3, 4], d: { e: null }, f() {} })",
    "[1, 'x', undefined, null, true, 2.5, -0, NaN]",
    "new Uint8Array([1, 2, 3]).buffer",
    "(function named(a, b) { return a + b; })",
    "Symbol('s')",
    "123456789012345678901234567890n",
    "new Proxy({}, { ownKeys() { throw new Error('keys'); } })",
    "new Proxy({}, { get() { return 7; } })",
    "Object.create(Object.create(Object.create(Object.create(Object.create(Object.create({}))))))",
    "(() => { throw new Error('thrown'); })()",
    "(() => { throw 42; })()",
    "syntax error here (",
    "document.body.innerHTML = ''",
    "document.body.appendChild(document.createElement('div'))",
    "document.querySelectorAll('*')",
    "new Map([[1, 2]])",
    "Promise.resolve(1)",
    "'\\u0000\\ud800text'",
    "globalThis",
    "$0",
    "location.reload()",
};

constexpr const char* kNames[] = {"class",   "id",  "style", "value", "hidden", "width",   "color",
                                  "display", "src", "",      "\xff",  "height", "opacity", "background"};
constexpr const char* kValues[] = {"a", "b", "hidden", "red", "none", "10px", "block", "", "\xc0", "1e9px"};
constexpr const char* kItems[] = {"count", "memory", "frame", "count,memory,frame", ",,", "x", ""};

// Every element of the document, each registered with the client, so that commands can name them.
void collect(H5Devtools& client, H5Element& element, std::vector<uint64_t>& ids, int depth = 0) {
    ids.push_back(client.register_node(&element)->weak_handle());
    H5ElementTag* tag = element.as_tag();
    if (!tag || depth > 32) return;
    for (size_t i = 0; i < tag->get_child_count(); ++i)
        collect(client, *tag->get_child_at(i), ids, depth + 1);
}

uint64_t node_id(FuzzInput& input, const std::vector<uint64_t>& ids) {
    if (input.below(8) == 0) return input.below(65536) * 0x100000001ull;
    return ids.empty() ? 0 : ids[input.below(static_cast<uint32_t>(ids.size()))];
}

flatbuffers::Offset<wire::KeyValue> entry(flatbuffers::FlatBufferBuilder& builder, FuzzInput& input) {
    const std::string key = input.flag() ? input.pick(kNames) : std::string(input.text(32));
    const std::string value = input.flag() ? input.pick(kValues) : std::string(input.text(64));
    return wire::CreateKeyValue(builder, builder.CreateString(key), builder.CreateString(value));
}

// A well-formed message whose member and fields the input chooses; members past the last are unknown.
std::string command(FuzzInput& input, const std::vector<uint64_t>& ids) {
    flatbuffers::FlatBufferBuilder builder(H5Devtools::kBuilderSize);
    const auto member = static_cast<wire::Command>(input.below(16));
    flatbuffers::Offset<void> body;
    switch (member) {
        case wire::Command::HighlightNode:
            body = wire::CreateHighlightNode(builder, node_id(input, ids)).Union();
            break;
        case wire::Command::GetNode: body = wire::CreateGetNode(builder, node_id(input, ids)).Union(); break;
        case wire::Command::GetComputedStyle:
            body = wire::CreateGetComputedStyle(builder, node_id(input, ids)).Union();
            break;
        case wire::Command::SetPickMode: body = wire::CreateSetPickMode(builder, input.flag()).Union(); break;
        case wire::Command::SetAttribute: {
            const uint64_t id = node_id(input, ids);
            const auto kind = static_cast<wire::AttributeKind>(input.below(3));
            body = wire::CreateSetAttribute(builder, id, kind, input.below(8) ? entry(builder, input) : 0)
                       .Union();
            break;
        }
        case wire::Command::Evaluate: {
            const std::string_view code = input.pick(kExpressions);
            const auto bytes =
                builder.CreateVector(reinterpret_cast<const uint8_t*>(code.data()), code.size());
            body = wire::CreateEvaluate(builder, input.below(1000), bytes).Union();
            break;
        }
        case wire::Command::GetProperties: {
            // Mostly the values held so far, at some prototype level.
            const auto id = static_cast<uint16_t>(input.flag() ? input.below(65536)
                                                               : input.below(8) | input.below(8) << 13);
            body = wire::CreateGetProperties(builder, id).Union();
            break;
        }
        case wire::Command::HostMessage:
            body = wire::CreateHostMessage(builder, builder.CreateString(input.text(64))).Union();
            break;
        case wire::Command::GetStatistics: {
            const std::string items = input.flag() ? input.pick(kItems) : std::string(input.text(32));
            body = wire::CreateGetStatistics(builder, builder.CreateString(items)).Union();
            break;
        }
        default:
            // The members without fields, and those the client does not know.
            body = wire::CreateSelectHighlighted(builder).Union();
            break;
    }
    builder.Finish(wire::CreateCommandMessage(builder, member, input.below(16) ? body : 0));
    return {reinterpret_cast<const char*>(builder.GetBufferPointer()), builder.GetSize()};
}

test::TestWindow* current_window = nullptr;
int inputs_on_window = 0;

test::TestWindow& fresh_window() {
    constexpr int kInputsPerWindow = 256;
    if (current_window && inputs_on_window++ < kInputsPerWindow) return *current_window;
    if (current_window) current_window->destroy();
    inputs_on_window = 0;
    current_window = &fuzz::fuzz_host().create_window();
    current_window->load_html(kPage);
    return *current_window;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    test::TestWindow& window = fresh_window();
    H5Window* page = H5Window::find_window(window.id);
    if (!page || !page->get_document()) return 0;
    // A reload by an earlier input leaves the markup as it was; a change to it does not.
    window.eval("document.body.innerHTML = " + std::string("`") + std::string(kMarkup) + "`");

    // No front end listens: reports wait in the client, which goes at the end of the input.
    const ObjectPtr<H5Devtools> client = make_object<H5Devtools>(page, "");
    FuzzInput input(data, size);
    if (input.below(4) == 0) {
        // The socket hands over each message in a block of its own, which is aligned as flatbuffers need.
        const std::string bytes(input.rest());
        flatbuffers::Verifier verifier(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const bool evaluates = verifier.VerifyBuffer<wire::CommandMessage>(nullptr) &&
                               flatbuffers::GetRoot<wire::CommandMessage>(bytes.data())->command_type() ==
                                   wire::Command::Evaluate;
        if (!evaluates) client->on_message(bytes, net::WS_FrameType::Binary);
    } else {
        for (int count = 0; count < 32 && !input.empty(); ++count) {
            std::vector<uint64_t> ids;
            if (H5Document* document = page->get_document(); document && document->get_root())
                collect(*client, *document->get_root(), ids);
            client->on_message(command(input, ids), net::WS_FrameType::Binary);
            if (input.below(4) == 0) fuzz::fuzz_host().run_frames(1);
        }
    }
    fuzz::fuzz_host().run_frames(1);
    fuzz::forget_records();
    return 0;
}
