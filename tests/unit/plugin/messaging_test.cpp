// What passes between a page's script and the host.
#include <gmock/gmock.h>

#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Drives the traffic in both directions: script run in the window must show up as recorded host
// calls, and exported functions must reach the page's handlers and globals. Every test starts from
// one shown page with the calls of its loading already dropped, so exact comparisons see only what
// the test itself caused. services() goes past script to the window's host services, for opening
// addresses and for the clipboard. Work that is put off, such as opening an address, needs settle
// before its effects can be checked.
class Messaging : public testing::Test {
protected:
    // Members are initialized before this body runs, so the page declared below has been shown by
    // now and its calls are there to be dropped.
    Messaging() { host.take_calls(); }

    // Every step is dereferenced unchecked, so this may be called only while the window lives.
    IKMWindow& services() {
        return *unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_host_window();
    }

    RecordingHost host;
    TestWindow& window = host.show("<html><body>first</body></html>");
};

TEST_F(Messaging, PageCallsReachTheirCallbacks) {
    // The 1 after most names is the window; rpc_post carries none. The second 1 of show_modal is
    // 'yes' turned into a boolean.
    const std::pair<const char*, const char*> cases[] = {
        {"external.sendMessage('hi')", "external_message 1 hi"},
        {"external.luaRPCPost(42)", "rpc_post 42"},
        {"external.showModal('yes')", "show_modal 1 1"},
        {"external.setWindowPass(true)", "set_window_pass 1 1"},
        {"external.setWindowPriority(-3)", "set_window_priority 1 -3"},
        {"alert('a')", "alert 1 a"},
        {"confirm('b')", "confirm 1 b"},
        {"moveBy(1, 2)", "move_by 1 1 2"},
        {"moveTo(3, 4)", "move_to 1 3 4"},
        {"resizeBy(5, 6)", "resize_by 1 5 6"},
        {"resizeTo(7, 8)", "resize_to 1 7 8"},
        {"scrollBy(9, 10)", "scroll_by 1 9 10"},
        {"scrollTo(11, 12)", "scroll_to 1 11 12"},
        {"close()", "close_window 1"},
    };
    for (const auto& [code, call] : cases) {
        window.eval(code);
        // Taking the calls empties the list for the next case, and ElementsAre demands exactly one
        // call from each script.
        EXPECT_THAT(host.take_calls(), ElementsAre(call)) << code;
    }
    EXPECT_EQ(window.eval("String(external)"), "[UnityExternal object]");
    // Borrowing the method for another object must give a type error and not a call to the host.
    EXPECT_THAT(window.eval("external.luaRPCPost.call(document, 'x')"),
                HasSubstr("expect type UnityExternal"));
}

TEST_F(Messaging, HostMessagesReachTheirHandlers) {
    // With no handler set, messages vanish without a reported problem.
    OvOnRpcMessage(window.handle, "nobody listens");
    OvOnVelkorMessage(window.handle, "nobody listens");
    EXPECT_THAT(host.take_problems(), IsEmpty());

    // The three routes differ: onmessage gets an event, onRPCMessage is a global function that
    // gets plain text, and onVelkorMessage gets the parsed value.
    OvDoString(window.handle, R"(var got = [];
        external.onmessage = (event) => got.push(event.data);
        function onRPCMessage(text) { got.push(text); throw new Error("in handler"); }
        external.onVelkorMessage = (message) => got.push(JSON.stringify(message));)",
               "setup.js", false);
    OvSendMessage(window.handle, "message");
    OvOnVelkorMessage(window.handle, R"({"a":1})");
    // The length cuts the text to "[2]", which parses; the whole of it would not.
    OvOnVelkorData(window.handle, "[2]trailing", 3);
    // A bare number is valid JSON but is reported as a failure just like broken text, while the
    // object and the array above are delivered.
    OvOnVelkorMessage(window.handle, "3");
    OvOnVelkorMessage(window.handle, "{broken");
    EXPECT_THAT(host.take_problems(), ElementsAre("onVelkorMessage decode json failed: 3",
                                                  "onVelkorMessage decode json failed: {broken"));
    // The handler stores the text before it throws, so "rpc" still ends up in got, and the error
    // names the script given to OvDoString.
    OvOnRpcMessage(window.handle, "rpc");
    EXPECT_THAT(host.script_errors,
                ElementsAre(testing::AllOf(HasSubstr("in handler"), HasSubstr("setup.js"))));
    EXPECT_EQ(window.eval("got.join(' ')"), R"(message {"a":1} [2] rpc)");
}

TEST_F(Messaging, ScriptGlobalsAreReadAndWritten) {
    OvWindow* handle = window.handle;
    // Writing to a global that does not exist yet creates nothing, so the read below finds null.
    OvSetScriptGlobalNumber(handle, "game", "gold", 1);
    EXPECT_EQ(OvGetScriptGlobalString(handle, "game", "gold"), nullptr);

    OvCreateScriptGlobal(handle, "game");
    // 2.5 has an exact float form, so it comes back equal and prints without stray digits.
    OvSetScriptGlobalNumber(handle, "game", "gold", 2.5f);
    OvSetScriptGlobalString(handle, "game", "name", "Ælfred");
    OvSetScriptGlobalBoolean(handle, "game", "alive", true);
    EXPECT_EQ(window.eval("JSON.stringify(game)"), R"({"gold":2.5,"name":"Ælfred","alive":true})");
    // The pointer is checked only after another string has been read: a later read must not
    // overwrite an earlier result.
    const char* name = OvGetScriptGlobalString(handle, "game", "name");
    EXPECT_STREQ(OvGetScriptGlobalString(handle, "game", "gold"), "2.5");
    EXPECT_STREQ(name, "Ælfred");
    EXPECT_EQ(OvGetScriptGlobalNumber(handle, "game", "gold"), 2.5f);
    // Values convert as in script, where a text that is not empty is true.
    EXPECT_TRUE(OvGetScriptGlobalBoolean(handle, "game", "name"));

    window.eval("Object.defineProperty(game, 'trap', {get() { throw new Error('trap'); }})");
    // The getter throws, and the read answers false. The next eval shows that the exception does
    // not stay pending and spoil later script.
    EXPECT_FALSE(OvGetScriptGlobalBoolean(handle, "game", "trap"));
    EXPECT_EQ(window.eval("external.sendMessage('no exception lingers')"), "undefined");

    // Creating the global again replaces it with an empty object.
    OvCreateScriptGlobal(handle, "game");
    EXPECT_EQ(window.eval("JSON.stringify(game)"), "{}");
}

TEST_F(Messaging, APageCanSilenceTheLog) {
    host.take_log();
    window.eval(
        "external.enableLog(false); console.error('lost'); external.enableLog(true); console.log('heard')");
    EXPECT_THAT(host.take_log(), ElementsAre("heard"));
}

TEST_F(Messaging, OpenWaitsForTheEndOfTheFrameAndForALivingWindow) {
    host.files["unity://ui/next.html"] = "<html><body>next</body></html>";
    // What the host answers to open_url, and so the value that a completion receives.
    host.open_url_answer = 5;
    std::vector<int64_t> answers;
    const auto completion = [&](int64_t result) { answers.push_back(result); };

    // With false the address goes to the host as open_url; with true the page loads in this
    // window.
    services().open("unity://ui/other.html", false, completion);
    services().open("unity://ui/next.html", true, completion);
    EXPECT_THAT(host.calls, IsEmpty());
    host.settle();
    EXPECT_EQ(host.calls.at(0), "open_url 1 unity://ui/other.html");
    EXPECT_THAT(window.texts(), ElementsAre("next"));

    services().open("unity://ui/other.html", false, completion);
    services().open("unity://ui/next.html", true, completion);
    // Both requests are still waiting here, and destroying the window must drop them along with
    // their completions.
    window.destroy();
    host.take_calls();
    host.settle();
    EXPECT_THAT(host.calls, IsEmpty());
    // One answer from four requests: the 5 of the first. Loading in place reports nothing, nor do
    // the two that were dropped.
    EXPECT_THAT(answers, ElementsAre(5));
}

TEST_F(Messaging, ClipboardTextGoesBackToTheHostEvenWhenThereIsNone) {
    EXPECT_EQ(services().get_clipboard_text(), "");
    // The view ends before the "!" with no terminator there, so copying up to a zero byte would
    // take one character too many.
    services().set_clipboard_text(std::string_view("copied!").substr(0, 6));
    EXPECT_EQ(services().get_clipboard_text(), "copied");
    // One release for each of the two reads, the first of which found no text.
    EXPECT_THAT(host.calls, ElementsAre("free_clipboard_text", "free_clipboard_text"));
}

}  // namespace
}  // namespace orvane::test
