// A host that destroys the window, or loads another page into it, from inside a callback that the page's
// script caused, while the host is inside an export that ran that script. The script carries on with the page
// that it had, and nothing of that page lasts.
#include <gmock/gmock.h>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kNextUrl = "unity://ui/next.html";
// Both ways of loading, from the URL and from memory, use this text, so one check on "next" serves
// both.
constexpr std::string_view kNextPage = "<body><text>next</text></body>";

// "a" covers (0, 0) to (100, 100), and the text field lies at (200, 0).
constexpr const char* kPage = R"html(<html><head><style>
    body { width: 100%; height: 100% }
    #a { position: absolute; left: 0px; top: 0px; width: 100px; height: 100px }
    #field { position: absolute; left: 200px; top: 0px; width: 50px; height: 20px }
</style></head><body><div id="a"></div><input id="field" /><script>
    var body = document.body, a = document.getElementById("a"), field = document.getElementById("field");
</script></body></html>)html";

// The host destroys the window when the page closes itself or sends "destroy", and loads what else it sends:
// "data" from memory, and any other text as a URL.
void host_leaves(uint32_t id, const char* text) {
    // The host's table holds plain function pointers, which can't capture anything, so the window
    // is found through the current host and the id.
    TestWindow& window = RecordingHost::current().window(id);
    const std::string_view message(text);
    if (message == "destroy") return window.destroy();
    if (message == "data") {
        return OvLoadPageFromData(window.handle, reinterpret_cast<const uint8_t*>(kNextPage.data()),
                                  static_cast<int32_t>(kNextPage.size()), kNextUrl);
    }
    OvLoadUrl(window.handle, text);
}

// The wheel comes last here so that it can be left out, though the export takes it before the
// buttons.
bool mouse(TestWindow& window, int x, int y, uint32_t buttons, bool down, int wheel = 0) {
    return OvOnMouseEvent(window.handle, x, y, wheel, 0, buttons, down);
}

// How the host's call reaches the page's function `leave`.
const struct {
    const char* name;
    // Script that runs right after `leave` is defined. It should only hook `leave` up, not call
    // it, and may be empty when `send` calls it by name.
    const char* arm;
    void (*send)(TestWindow& window);
    // True when `send` itself destroys the window, whatever `leave` does meanwhile.
    bool destroys = false;
} kRoutes[] = {
    {"press", "a.addEventListener('mousedown', leave)",
     [](TestWindow& w) { mouse(w, 50, 50, OV_BUTTON_PRIMARY, true); }},
    {"click", "a.addEventListener('click', leave)",
     [](TestWindow& w) {
         // The press has no listener on this route; `leave` runs within the release, which
         // completes the click.
         mouse(w, 50, 50, OV_BUTTON_PRIMARY, true);
         mouse(w, 50, 50, OV_BUTTON_PRIMARY, false);
     }},
    {"move", "a.addEventListener('mousemove', leave)", [](TestWindow& w) { mouse(w, 50, 50, 0, false); }},
    {"wheel", "a.addEventListener('wheel', leave)", [](TestWindow& w) { mouse(w, 50, 50, 0, false, 3); }},
    {"focus by a press", "field.addEventListener('focus', leave)",
     [](TestWindow& w) { mouse(w, 210, 10, OV_BUTTON_PRIMARY, true); }},
    {"touch", "a.addEventListener('touchstart', leave)",
     [](TestWindow& w) { OvOnTouchEvent(w.handle, 50, 50, 1, OV_TOUCH_BEGAN); }},
    {"key", "addEventListener('keydown', leave)", [](TestWindow& w) { OvOnKeyEvent(w.handle, 13, 0, true); }},
    {"text", "field.focus(); field.addEventListener('input', leave)",
     [](TestWindow& w) { OvOnKeyBoardInput(w.handle, "x", false, false, false); }},
    {"text that ends the editing", "field.focus(); field.addEventListener('change', leave)",
     [](TestWindow& w) { OvOnKeyBoardInput(w.handle, "x", true, true, false); }},
    {"gamepad", "addEventListener('gamepadconnected', leave)",
     [](TestWindow& w) { OvOnGamepadEvent(w.handle, 4, 0, 1, true); }},
    {"script", "", [](TestWindow& w) { OvDoString(w.handle, "leave()", "host.js", false); }},
    {"message", "external.onmessage = leave", [](TestWindow& w) { OvSendMessage(w.handle, "go"); }},
    {"rpc", "onRPCMessage = leave", [](TestWindow& w) { OvOnRpcMessage(w.handle, "go"); }},
    {"platform message", "external.onVelkorMessage = leave",
     [](TestWindow& w) { OvOnVelkorMessage(w.handle, "{}"); }},
    {"global setter", "globalThis.state = { set value(v) { leave(); } }",
     [](TestWindow& w) { OvSetScriptGlobalNumber(w.handle, "state", "value", 1); }},
    {"global getter", "globalThis.state = { get value() { leave(); return 1; } }",
     [](TestWindow& w) { OvGetScriptGlobalNumber(w.handle, "state", "value"); }},
    {"promise job", "Promise.resolve().then(leave)",
     [](TestWindow& w) { OvUpdateWindow(w.handle, RecordingHost::kFrameSeconds); }},
    {"animation frame", "requestAnimationFrame(leave)",
     [](TestWindow&) { OvTickPlugin(RecordingHost::kFrameSeconds); }},
    {"navigation", "addEventListener('unload', leave); location.href = 'third.html'",
     [](TestWindow&) { RecordingHost::current().settle(); }},
    {"load", "addEventListener('unload', leave)", [](TestWindow& w) { OvLoadUrl(w.handle, kNextUrl); }},
    {"destroy", "addEventListener('unload', leave)", [](TestWindow& w) { w.destroy(); }, true},
};

const struct {
    const char* script;
    // Whether the window is gone afterwards. The two that load a page keep the window and replace
    // what it shows.
    bool destroys;
} kLeaves[] = {
    {"external.sendMessage('destroy')", true},
    {"close()", true},
    {"external.sendMessage('unity://ui/next.html')", false},
    {"external.sendMessage('data')", false},
};

// Every route is paired with every way of leaving, each time in a new window, so no pair inherits
// anything from the one before.
TEST(Leaving, TheHostMayDestroyOrReplaceThePageFromACallbackOfItsScript) {
    RecordingHost host([](OvHostCallbacks& table) {
        table.external_message = host_leaves;
        // A page that closes itself takes the same path as one that sends "destroy".
        table.close_window = [](uint32_t id) { host_leaves(id, "destroy"); };
    });
    host.files[kNextUrl] = kNextPage;
    // The navigation route sets out for this page, but `leave` runs in its unload and puts "next"
    // in its place. The text "third" must therefore never turn up.
    host.files["unity://ui/third.html"] = "<body><text>third</text></body>";
    for (const auto& route : kRoutes) {
        for (const auto& leave : kLeaves) {
            SCOPED_TRACE(std::string(route.name) + ", " + leave.script);
            TestWindow& window = host.show(kPage);
            // After leaving, `leave` goes on to change the old document, ask for its layout and
            // set a timer. The document must bear this even though its window is destroyed or
            // shows another page. The result "armed" proves that the whole script was accepted.
            ASSERT_EQ(
                window.eval(std::string("function leave() {") + leave.script +
                            "; body.removeChild(a); body.innerText = 'more'; body.getBoundingClientRect();"
                            " setTimeout(() => alert('timer'), 0); }" +
                            route.arm + "; 'armed'"),
                "armed");
            // Calls from showing and arming the page are dropped, so the later check sees only
            // what followed the leaving.
            host.take_calls();

            route.send(window);
            // This is checked before anything else runs, so the destruction must have happened
            // within `send`. "press" with "data" keeps the handle, whereas "destroy" with "data"
            // loses it: a load begun during unload does not save the window.
            EXPECT_EQ(window.handle == nullptr, leave.destroys || route.destroys);
            // Frames go on even when the window is gone, which gives a leftover timer or load its
            // chance to show itself.
            host.settle();
            if (window.handle) {
                EXPECT_THAT(window.texts(), ElementsAre("next"));
            }
            // Nothing of the old page goes on: neither its timer nor the navigation that it had begun.
            EXPECT_THAT(
                host.take_calls(),
                testing::Not(testing::Contains(testing::AnyOf(HasSubstr("timer"), HasSubstr("third")))));
            // On some pairs the window is already destroyed, so `destroy` must allow a second
            // call.
            window.destroy();
            // No window is open at this point, so any font or memory block the host still counts
            // was left behind by this pair, which the trace names.
            EXPECT_THAT(host.font_sizes, IsEmpty());
            EXPECT_THAT(host.live_blocks, IsEmpty());
        }
    }
    // Problems are gathered over all the pairs and checked once, outside the trace, so a failure
    // here does not name its pair.
    EXPECT_THAT(host.take_problems(), IsEmpty());
}

}  // namespace
}  // namespace orvane::test
