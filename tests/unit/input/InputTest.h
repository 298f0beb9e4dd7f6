// A page of boxes whose handlers write down what they receive, and the host's input to drive it.
#pragma once

#include <gmock/gmock.h>

#include "support/RecordingHost.h"

namespace orvane::test {

// "panel" covers (100, 100) to (400, 300) and holds "a" at (110, 110) and "b" at (210, 110), each 50 by 50.
// "other" lies apart, at (500, 100). Each of them is a global.
inline constexpr const char* kBoxesPage = R"html(<html><head><style>
    body { width: 100%; height: 100% }
    div { position: absolute; width: 50px; height: 50px }
    #panel { left: 100px; top: 100px; width: 300px; height: 200px }
    #a { left: 10px; top: 10px; cursor: pointer }
    #b { left: 110px; top: 10px }
    #other { left: 500px; top: 100px }
    div:hover { background-color: red }
</style></head><body id="body">
<div id="panel"><div id="a"></div><div id="b"></div></div><div id="other"></div>
<script>
    for (const id of ["body", "panel", "a", "b", "other"]) globalThis[id] = document.getElementById(id);
    const seen = [];
    const name = (target) => (target === window ? "window" : target && target.id);
    Object.assign(globalThis, {
        name,
        // Each event is written down as "receiver:type", followed by what `detail` makes of it.
        watch(targets, types, detail) {
            for (const target of targets) for (const type of types.split(" ")) {
                target.addEventListener(type, (e) =>
                    seen.push(`${name(target)}:${type}${detail ? `(${detail(e)})` : ""}`));
            }
        },
        take: () => seen.splice(0).join(" "),
        matching: (selector) => document.querySelectorAll(selector).map(name).join(" "),
    });
</script></body></html>)html";

class InputTest : public testing::Test {
protected:
    // This runs before `host` is destroyed, so the host can still be asked. A test that provokes a
    // problem on purpose has to take it itself, or it fails here.
    ~InputTest() override { EXPECT_THAT(host.take_problems(), testing::IsEmpty()); }

    // The trailing 'done' becomes the script's result, so a script that doesn't run to its end
    // fails the assertion. That assertion returns from `run` alone; the test carries on after it.
    void run(const std::string& code) { ASSERT_EQ(window.eval(code + "; 'done'"), "done"); }
    // The events since the last call.
    std::string seen() { return window.eval("take()"); }
    // The selector is pasted between single quotes, so it can't contain one itself.
    std::string matching(const std::string& selector) { return window.eval("matching('" + selector + "')"); }

    bool move(int x, int y) { return OvOnMouseEvent(window.handle, x, y, 0, 0, 0, false); }
    bool press(int x, int y) { return OvOnMouseEvent(window.handle, x, y, 0, 0, OV_BUTTON_PRIMARY, true); }
    // A release names its button with `down` false, while a move passes no button at all; that is
    // what tells the two apart.
    bool release(int x, int y) { return OvOnMouseEvent(window.handle, x, y, 0, 0, OV_BUTTON_PRIMARY, false); }
    void click(int x, int y) {
        press(x, y);
        release(x, y);
    }
    // The phase comes first here but last in the export.
    bool touch(int phase, uint32_t id, int x, int y) {
        return OvOnTouchEvent(window.handle, x, y, id, phase);
    }

    RecordingHost host;
    // Initialising this uses `host`, so it must stay declared after it. It is the first window
    // shown and so has id 1, which the tests of `open` expect.
    TestWindow& window = host.show(kBoxesPage);
};

}  // namespace orvane::test
