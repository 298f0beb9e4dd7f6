// The body and each fixed element are laid out as roots, each in the space that it was last laid out in:
// a new space lays a root out anew, and a root whose node goes takes its space with it.
#include "PaintTest.h"
#include "core/html/layout/layout_nodes.h"

namespace orvane::test {
namespace {

class LayoutRoots : public PaintTest {};

TEST_F(LayoutRoots, EachRootKeepsItsSpaceWhileItLives) {
    const size_t before = root_spaces().size();
    TestWindow& window = host.create_window(800, 600);
    window.load_html("<div id=f style='position:fixed;width:50%;height:50%'></div>");
    host.run_frames(3);
    const std::string size =
        "(() => { const r = document.getElementById('f').getBoundingClientRect(); return r.width + 'x' + "
        "r.height; })()";
    EXPECT_EQ(window.eval(size), "400x300");
    const size_t roots = root_spaces().size();
    EXPECT_EQ(roots, before + 2);

    OvUpdateResolution(window.handle, 400, 200);
    host.run_frames(2);
    EXPECT_EQ(window.eval(size), "200x100");

    // A fixed element laid out once is a root for as long as its node lives; its space goes with it.
    for (int round = 0; round < 5; ++round) {
        window.eval("document.body.appendChild(document.createElement('div')).style.position = 'fixed'");
        host.run_frames(1);
        EXPECT_EQ(root_spaces().size(), roots + 1 + round) << round;
        window.eval("document.body.lastChild.remove()");
        host.run_frames(1);
    }
    EXPECT_EQ(window.eval(size), "200x100");
    window.destroy();
    host.run_frames(1);
    EXPECT_EQ(root_spaces().size(), before);
}

}  // namespace
}  // namespace orvane::test
