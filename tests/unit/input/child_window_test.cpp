// The handle that `open` returns.
#include "InputTest.h"

namespace orvane::test {
namespace {

using ChildWindow = InputTest;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kUseHandle =
    "child.moveTo(1, 2); child.resizeTo(3, 4); child.close(); child.postMessage('hi')";

TEST_F(ChildWindow, ReachesItsWindowFromTheHostsAnswerUntilItIsGone) {
    TestWindow& opened = host.show(kBoxesPage);
    opened.eval("watch([window], 'message', (e) => [e.data, name(e.source)])");
    host.open_url_answer = opened.id;
    host.take_calls();

    run("globalThis.child = open('sub/child.html', 'name', '')");
    run(kUseHandle);
    host.run_frames(2);
    EXPECT_THAT(host.take_calls(), ElementsAre("open_url 1 unity://ui/sub/child.html"));
    EXPECT_EQ(opened.eval("opener.id"), "1");

    run(kUseHandle);
    EXPECT_THAT(host.take_calls(), ElementsAre("move_to 2 1 2", "resize_to 2 3 4", "close_window 2"));
    EXPECT_EQ(opened.eval("take()"), "");
    host.run_frames();
    EXPECT_EQ(opened.eval("take()"), "window:message(hi,window)");

    run("child.postMessage('too late')");
    opened.destroy();
    host.take_calls();
    run(kUseHandle);
    host.run_frames();
    EXPECT_THAT(host.take_calls(), IsEmpty());
}

TEST_F(ChildWindow, ARefusalIsNotTakenForAnyWindow) {
    host.open_url_answer = -1;
    run("globalThis.child = open('child.html')");
    host.run_frames();
    host.take_calls();
    run(kUseHandle);
    EXPECT_THAT(host.take_calls(), IsEmpty());
}

TEST_F(ChildWindow, ReplacingLoadsIntoTheOpener) {
    host.files["unity://ui/next.html"] = "<html><body>next</body></html>";
    run("open('next.html', '', '', true)");
    host.settle();
    EXPECT_THAT(window.texts(), ElementsAre("next"));
}

}  // namespace
}  // namespace orvane::test
