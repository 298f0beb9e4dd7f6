// What the virtual-DOM renderer holds on to, which no page can see.
#include <gmock/gmock.h>

#include "common/public/ClassStats.h"
#include "support/Patterns.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

// Each piece closes a cycle through the renderer: props, hooks, context, listeners and a vnode kept in state.
constexpr const char* kTangledPage = R"(<html><body><script type="module">
import { gc } from "std";
import { h, render, createContext, memo, useContext, useEffect, useMemo, useRef, useState } from "rirerir";
const Shared = createContext();
const Row = memo(function (props) {
    const [count, setCount] = useState(0);
    const ref = useRef();
    useContext(Shared);
    useEffect(() => () => setCount(0));
    const kept = useMemo(() => h("b", { ref, onClick: () => setCount(kept) }, props.children), []);
    globalThis.poke = () => setCount(count + 1);
    return [kept, kept, count];
});
function tree() {
    const self = h(Shared.Provider, { value: () => self }, [1, 2, 3].map((key) => h(Row, { key }, h("i", { up: () => self }))));
    return self;
}
globalThis.churn = (root) => {
    for (let round = 0; round < 5; ++round) {
        tree();
        render(tree(), root);
        cpFlush();
        gc();
    }
};
globalThis.collect = gc;
</script></body></html>)";

// The lookup result is dereferenced at once, so the name has to be one that ClassStats holds an
// entry for.
uint32_t live(std::string_view class_name) {
    return ClassStats::get(class_name)->live;
}

class ComponentLifetime : public testing::Test {
protected:
    RecordingHost host;
    // Initialised by a call on host, so host has to stay declared above it.
    TestWindow& window = host.show(kTangledPage);
};

TEST_F(ComponentLifetime, RemovedTreesAreCollectedWhileThePageLives) {
    const auto churn = [&](int times) {
        for (int time = 0; time < times; ++time) {
            ASSERT_EQ(
                window.eval(
                    "var root = document.createElement('div'); churn(root); rirerir.render(null, root)"),
                "undefined");
            host.run_frames();
            // The page's own globals keep trees reachable too: a Row render leaves its setCount
            // behind in poke, and root holds the element. Both are cleared before collecting, or
            // the last tree would survive.
            window.eval("root = poke = null; collect(); collect()");
        }
    };
    const uint32_t elements = live("H5Element");
    churn(2);
    // The pools count as live, and would have to grow to cover a leak.
    const std::pair pooled(live("CPVNode"), live("CPComponent"));
    // Twelve more passes render 60 trees of three rows, so even one node lost per pass would move
    // the counts off the two-pass baseline.
    churn(12);
    EXPECT_EQ(std::pair(live("CPVNode"), live("CPComponent")), pooled);
    EXPECT_EQ(live("H5Element"), elements);
    EXPECT_THAT(host.take_problems(), testing::IsEmpty());
}

TEST_F(ComponentLifetime, ClosingThePageFreesEverythingAndRunsNothingQueued) {
    // Neither tree is unmounted, and poke() asks for one more state update, so the page closes
    // with mounted components and work still waiting.
    ASSERT_EQ(window.eval("churn(document.body); churn(document.createElement('div')); poke()"), "undefined");
    testing::internal::CaptureStdout();
    window.destroy();
    // Frames after the close give a leftover update its chance to run and report a problem.
    host.run_frames(2);
    EXPECT_THAT(testing::internal::GetCapturedStdout(),
                orvane::test::MatchesPattern("rirerir done, vnode:0/[0-9]+, com:0/64\n"));
    EXPECT_THAT(host.take_problems(), testing::IsEmpty());
}

}  // namespace
}  // namespace orvane::test
