// The handle that `open` returns.
#include "InputTest.h"

namespace orvane::test {
namespace {

using ChildWindow = InputTest;
using testing::ElementsAre;
using testing::IsEmpty;

// Each call leaves its own trace: the first three as calls to the host, the last as a message
// event in the other window.
constexpr const char* kUseHandle =
    "child.moveTo(1, 2); child.resizeTo(3, 4); child.close(); child.postMessage('hi')";

// The handle goes through three states: the host has not answered yet, the window is there, and
// the window is gone. Only in the middle one do its methods do anything.
TEST_F(ChildWindow, ReachesItsWindowFromTheHostsAnswerUntilItIsGone) {
    TestWindow& opened = host.show(kBoxesPage);
    opened.eval("watch([window], 'message', (e) => [e.data, name(e.source)])");
    host.open_url_answer = opened.id;
    host.take_calls();

    run("globalThis.child = open('sub/child.html', 'name', '')");
    // The host has not been asked yet. These calls are dropped rather than kept for later: after
    // two frames the host has recorded only open_url.
    run(kUseHandle);
    host.run_frames(2);
    EXPECT_THAT(host.take_calls(), ElementsAre("open_url 1 unity://ui/sub/child.html"));
    EXPECT_EQ(opened.eval("opener.id"), "1");

    run(kUseHandle);
    EXPECT_THAT(host.take_calls(), ElementsAre("move_to 2 1 2", "resize_to 2 3 4", "close_window 2"));
    // Moving, resizing and closing reach the host at once, but the message waits for the next
    // frame.
    EXPECT_EQ(opened.eval("take()"), "");
    host.run_frames();
    EXPECT_EQ(opened.eval("take()"), "window:message(hi,window)");

    // This message is still waiting when its window is destroyed, and the frame after that must
    // cope with it.
    run("child.postMessage('too late')");
    opened.destroy();
    host.take_calls();
    run(kUseHandle);
    host.run_frames();
    EXPECT_THAT(host.take_calls(), IsEmpty());
}

// A host that makes the window in open_url and loads the page there, or once it has answered.
TEST_F(ChildWindow, TheOpenedPageHasItsOpenerHoweverTheHostLoadsIt) {
    host.files["unity://ui/child.html"] =
        "<html><body><script>opener.postMessage('hello from ' + opener.id)</script></body></html>";
    run("watch([window], 'message', (e) => e.data)");
    for (const bool load_in_open_url : {true, false}) {
        SCOPED_TRACE(load_in_open_url ? "loaded in open_url" : "loaded after it");
        TestWindow* opened = nullptr;
        host.open_url_handler = [&](uint32_t, const char* url) {
            opened = &host.create_window();
            // The page loads before the host has returned the id, so its opener can't depend on
            // that answer.
            if (load_in_open_url) OvLoadUrl(opened->handle, url);
            return opened->id;
        };
        run("open('child.html')");
        host.run_frames();
        ASSERT_NE(opened, nullptr);
        if (!load_in_open_url) OvLoadUrl(opened->handle, "unity://ui/child.html");
        host.settle();
        EXPECT_EQ(opened->eval("opener === null"), "false");
        // The 1 is the id of the fixture's window, read by the opened page through its own
        // `opener`.
        EXPECT_EQ(seen(), "window:message(hello from 1)");
    }
    host.take_calls();
}

// The host may give an id out again. What was noted for a window that never got a page must go
// with that window, or a later one would be given a stranger as its opener.
TEST_F(ChildWindow, AWindowDestroyedBeforeItsPageLeavesNoOpenerToTheNextOfItsId) {
    TestWindow* opened = nullptr;
    host.open_url_handler = [&](uint32_t, const char*) { return (opened = &host.create_window())->id; };
    run("open('child.html')");
    host.run_frames();
    ASSERT_NE(opened, nullptr);
    const uint32_t id = opened->id;
    opened->destroy();
    host.run_frames();

    // This window takes the freed id directly, without any call of `open`.
    TestWindow again(host, id);
    again.load_html("<body></body>");
    EXPECT_EQ(again.eval("String(opener)"), "null");
    again.destroy();
    host.take_calls();
}

// With -1 as the answer, the handle stays as it was before any answer, and its methods ask nothing
// of the host.
TEST_F(ChildWindow, ARefusalIsNotTakenForAnyWindow) {
    host.open_url_answer = -1;
    run("globalThis.child = open('child.html')");
    host.run_frames();
    host.take_calls();
    run(kUseHandle);
    EXPECT_THAT(host.take_calls(), IsEmpty());
}

// The fourth argument of `open` makes the calling window load the page itself, so the text is
// looked for in `window`.
TEST_F(ChildWindow, ReplacingLoadsIntoTheOpener) {
    host.files["unity://ui/next.html"] = "<html><body>next</body></html>";
    run("open('next.html', '', '', true)");
    host.settle();
    EXPECT_THAT(window.texts(), ElementsAre("next"));
}

}  // namespace
}  // namespace orvane::test
