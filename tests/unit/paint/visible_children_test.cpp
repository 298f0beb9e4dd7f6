// An element with many children keeps those that its paint's cull lets through, and paints only these while
// nothing below it moves. After any change, it must paint what the walk over every child paints.
#include <limits>

#include "PaintTest.h"
#include "host/Frame.h"

namespace orvane::test {

class VisibleChildrenTest : public PaintTest {
protected:
    void TearDown() override {
        H5ElementTag::visible_children_threshold = VisibleChildren::kFewestChildren;
        PaintTest::TearDown();
    }

    H5ElementTag& container_element() { return *document().get_element_by_id("p")->as_tag(); }

    // Paints the container again, with nothing changed, as often as it takes to keep the list.
    void paint_until_kept() {
        for (uint32_t paint = 0; paint <= VisibleChildren::kWalksBeforeBuilding; ++paint) repaint();
    }

    void repaint() {
        container_element().mark_paint_stale();
        host.run_frames(1);
    }

    // The frame as it is painted from the kept list, and as the walk over every child paints it.
    void expect_same_as_plain_walk(const std::string& context) {
        paint_until_kept();
        repaint();
        EXPECT_TRUE(container_element().keeps_visible_children()) << context;
        const std::string kept = host::describe_frame(window().frame);
        H5ElementTag::visible_children_threshold = std::numeric_limits<size_t>::max();
        repaint();
        const std::string plain = host::describe_frame(window().frame);
        H5ElementTag::visible_children_threshold = VisibleChildren::kFewestChildren;
        EXPECT_EQ(kept, plain) << context;
    }

    bool paints(const std::string& id) {
        for (const host::Command& command : window().frame) {
            if (command.element_id == id) return true;
        }
        return false;
    }
};

namespace {

// Sixty boxes of 18 pixels, five to a row 20 pixels apart, after a box that is not displayed and what `more`
// adds, in a container that shows the first three rows unless `clip` says otherwise. Only c42 holds a box of
// its own.
std::string lattice(const std::string& more = "", const std::string& clip = "height:59px;overflow:hidden") {
    std::string markup =
        "<div id=p style='display:flex;flex-direction:row;flex-wrap:wrap;align-content:flex-start;"
        "width:100px;" +
        clip + "'><div id=n0 style='display:none'></div>" + more;
    for (int i = 0; i < 60; ++i) {
        markup +=
            string_format("<div id=c%d style='width:18px;height:18px;margin:0px 2px 2px 0px'>%s</div>", i,
                          i == 42 ? "<div id=g style='left:5px;top:5px;width:10px;height:10px'></div>" : "");
    }
    return markup + "</div>";
}

}  // namespace

// Each change would leave a list kept before it painting the wrong children: `shown` must be painted after
// it, and `hidden` must not.
TEST_F(VisibleChildrenTest, ForgetsWhatAChangeMakesWrong) {
    const std::string page = lattice();
    // Only the first row reaches into the window.
    const std::string low = lattice("", "height:240px;margin-top:590px");
    std::string column = "<div id=p style='width:100px;height:59px;overflow:scroll'>";
    for (int i = 0; i < 60; ++i) column += string_format("<div id=c%d></div>", i);
    column += "</div>";
    const char* const kHiddenBox =
        "const d = document.createElement('div'); d.id = 'd'; "
        "d.style.display = 'none';";
    const struct {
        const std::string& markup;
        std::string change;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {page, "$('n0').style.display = 'block'", "n0", "c14"},
        {page, "$('c41').style.transform = 'translate(0px, -160px)'", "c41", "c15"},
        // Nothing below the container moves, but a card that holds a fixed box is out of flow.
        {page, "$('g').style.position = 'fixed'", "g", "c15"},
        {page, "$('p').removeChild($('n0'))", "c14", "c15"},
        {page, std::string(kHiddenBox) + "$('p').insertBefore(d, $('c0'))", "c14", "c15"},
        {page, "$('c50').style.zIndex = '-1'", "c14", "c50"},
        {column, "$('p').scrollTop = 100", "c6", "c1"},
        {low, "$('p').style.transform = 'translate(0px, -700px)'", "c59", "c0"},
    };
    for (const auto& each : cases) {
        show(each.markup);
        paint_until_kept();
        ASSERT_TRUE(container_element().keeps_visible_children()) << each.change;
        run(each.change);
        repaint();
        EXPECT_TRUE(paints(each.shown)) << each.change;
        EXPECT_FALSE(paints(each.hidden)) << each.change;
        expect_same_as_plain_walk(each.change);
    }
}

// A change that moves nothing keeps the list, and the paint under it is the walk's.
TEST_F(VisibleChildrenTest, KeepsTheListThroughChangesThatMoveNothing) {
    show(lattice());
    paint_until_kept();
    run("$('c3').style.backgroundColor = 'blue'; $('c30').style.backgroundColor = 'blue'");
    repaint();
    EXPECT_TRUE(container_element().keeps_visible_children());
    expect_same_as_plain_walk("after new colours");
    // A child that asks for nothing below it to be culled shows what lies outside the window.
    show(lattice("<div id=n noclip=true><div id=far style='left:900px'></div></div>"));
    paint_until_kept();
    EXPECT_TRUE(paints("far"));
    expect_same_as_plain_walk("with a child that is not culled");
}

// The cull works out where a child lies, and keeps it only for a child that it lets through. The box is the
// one that the child keeps when asked for it, under the transforms of the child and of the container, and a
// child that the cull passed over, or that moved out and back, is painted as in a page that began with its
// styles.
TEST_F(VisibleChildrenTest, TheCullSeesWhereEachChildLies) {
    const auto page = [](const std::string& rules) {
        return lattice("<style>" + rules + "</style>",
                       "height:59px;overflow:hidden;transform:scale(1.5) rotate(4deg);transform-origin:0 0");
    };
    const std::string moved =
        "#c0 { transform: translateY(300px) } #c42 { transform: translate(1px, -121px) rotate(20deg) } "
        "#c20 { transform: translate(3px, -41px) scale(0.5) }";
    const std::string back = "#c42 { transform: translate(1px, -121px) rotate(20deg) }";
    show(page(""));
    paint_until_kept();
    run("$('c0').style.transform = 'translateY(300px)';"
        "$('c42').style.transform = 'translate(1px, -121px) rotate(20deg)';"
        "$('c20').style.transform = 'translate(3px, -41px) scale(0.5)';");
    const Rect nowhere{-1e6f, -1e6f, 1, 1}, everywhere{-1e6f, -1e6f, 2e6f, 2e6f};
    for (int i = 0; i < 60; ++i) {
        H5Element& child = *document().get_element_by_id(string_format("c%d", i));
        EXPECT_TRUE(child.culled_by(nowhere, false)) << i;
        EXPECT_FALSE(child.culled_by(everywhere, false)) << i;
        const Rect kept = child.get_global_rect();
        const Matrix2D local = child.get_local_matrix(), global = child.getGlobalMatrix();
        child.invalidate_geometry();
        EXPECT_EQ(kept, child.get_global_rect()) << i;
        EXPECT_TRUE(local == child.get_local_matrix() && global == child.getGlobalMatrix()) << i;
    }
    repaint();
    EXPECT_TRUE(paints("g"));
    EXPECT_FALSE(paints("c0"));
    const std::string changed = window().dump();
    run("$('c0').style.transform = ''; $('c20').style.transform = '';");
    repaint();
    EXPECT_TRUE(paints("c0"));
    const std::string changed_back = window().dump();

    show(page(moved));
    EXPECT_EQ(changed, window().dump());
    show(page(back));
    EXPECT_EQ(changed_back, window().dump());
}

}  // namespace orvane::test
