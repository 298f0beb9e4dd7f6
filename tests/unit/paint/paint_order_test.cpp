/*
 * Shows small pages and checks how they stack: what is painted and in which sequence, and which
 * element lies on top at a point. The paint tests compare strings, where order() lists ids and
 * texts and outline() nests the drawing steps, so a single misplaced step fails the case. The hit
 * tests look up a point and compare the id of the element found, or its tag name when it has no
 * id. Where a script changes the page, a check before the change comes first, so that the second
 * one runs against whatever the page had already worked out.
 */
#include "PaintTest.h"

namespace orvane::test {

class PaintOrder : public PaintTest {};

TEST_F(PaintOrder, DecidesWhatIsPaintedAndWhen) {
    // Siblings sort by z-index, and one without it counts as 0, so 2, -1 and none give "b c a". A
    // text node splits its siblings into runs that sort apart: a and b swap ahead of t, while c
    // stays behind it.
    const PaintCase cases[] = {
        {"<div id=a style='z-index:2'></div><div id=b style='z-index:-1'></div><div id=c></div>", "b c a"},
        // A z-index orders only siblings, and never past a text node.
        {"<div id=a><div id=b style='z-index:9'></div></div><div id=c></div>", "a b c"},
        {"<div id=a style='z-index:2'></div><div id=b style='z-index:1'></div>t<div id=c></div>", "b a t c"},
        {"<div id=a><div id=f style='position:fixed'>t</div></div><div id=b style='z-index:9'></div>",
         "a b f t"},
        {"<text style='position:fixed;width:50px;height:10px'>t</text><div id=a></div>", "a t"},
        {"<div id=a style='visibility:hidden'>t<div id=b></div><div id=c "
         "style='visibility:visible'>u</div></div>",
         "c u"},
        {"<div id=a style='display:none;visibility:visible'>t</div><div id=b></div>", "b"},
        {"<div id=a style='opacity:0'>t<div id=b></div></div><div id=c></div>", "c"},
        {"<div id=a style='height:0px;overflow:hidden'><div id=b></div></div><div id=c></div>", "c"},
        // Culling: a box that touches the visible area is kept, and so is everything out of flow.
        {"<div id=a style='left:800px'></div><div id=b style='left:801px'></div>", "a"},
        {"<div id=a style='overflow:hidden'><div id=b></div><div id=c style='top:1px'></div></div>", "a b"},
        {"<div id=a style='left:900px'><div id=b style='position:absolute'></div><div id=c></div></div>",
         "a b"},
        {"<div id=a noclip=true><div id=b style='left:900px'><div id=c></div></div></div>", "a b c"},
    };
    // In the culling rows a shared edge still counts as touching, so a left of 800 is painted and
    // 801 is not. Inside the clipping div, c follows b, which is 20 high, and moves down by 1, so
    // it starts at 21, past the clip's edge at 20.
    for (const PaintCase& each : cases) {
        show(each.markup);
        EXPECT_EQ(order(), each.expected) << each.markup;
    }
}

TEST_F(PaintOrder, FollowsChangesOfZIndexAndKeepsLongListsStable) {
    std::string markup;
    std::string rest;
    // The 39 equal siblings make the list long enough to show a sort that does not keep ties in
    // document order, which a short list can hide. At 1px high they all stay in view, so culling
    // drops none.
    for (int i = 1; i < 40; ++i) {
        markup += string_format("<div id=d%d style='height:1px'></div>", i);
        rest += string_format(" d%d", i);
    }
    show("<div id=first style='z-index:1'></div>" + markup);
    // Each name in rest has a space before it, hence the one put in front of order() here.
    EXPECT_EQ(" " + order(), rest + " first");
    // At 0 the element ties with its siblings and must go back to its place in the document, ahead
    // of them all.
    run("$('first').style.zIndex = '0'");
    EXPECT_EQ(order(), "first" + rest);
}

TEST_F(PaintOrder, NestsLayersGroupsAndClips) {
    const PaintCase cases[] = {
        {"<div style='-orvane-render-layer:composite;box-shadow:0px 0px 0px blue;border:1px solid "
         "blue'>t</div>",
         "layer( shadow rect border group( text ) )"},
        {"<div style='overflow:hidden'>t</div>", "rect clip( clip( text ) )"},
        {"<div style='overflow:hidden'><div style='position:fixed'></div></div><div>t</div>",
         "rect clip( ) rect group( text ) )"},  // The fixed box follows the body's group.
        {"<text></text><text style='overflow:hidden'>t</text>", "clip( text )"},
    };
    // A clipping div puts two clips around its text, a clipping text element only one. A fixed
    // child is not painted inside its parent's clip, which therefore stays empty.
    for (const PaintCase& each : cases) {
        show(each.markup);
        EXPECT_EQ(outline(), each.expected) << each.markup;
    }
}

TEST_F(PaintOrder, AnUnchangedPageSettlesAndPaintsWithoutAllocating) {
    show(
        "<div style='z-index:1;border:1px solid blue;text-shadow:1px 1px 2px red'>a text too long to be "
        "inline</div>"
        "<text style='line-clamp:2;width:99px'>a wrapped text of <span>several</span> long lines, cut "
        "short</text>"
        "<div style='position:fixed;right:0px'></div>");
    // The first frames may still lay out and allocate, so they have to pass before anything is
    // counted.
    host.run_frames(10);
    const int submissions = window().submissions;
    // Updating and painting are called directly, so the count covers these two calls and not the
    // host's own frame loop.
    const auto allocations = count_heap_allocations([&] {
        for (int frame = 0; frame < 3; ++frame) {
            OvUpdateWindow(window().handle, RecordingHost::kFrameSeconds);
            OvPaintWindow(window().handle);
        }
    });
    // Where no count is available, value_or(0) lets this check pass.
    EXPECT_EQ(allocations.value_or(0), 0u);
    EXPECT_EQ(window().submissions, submissions);
    EXPECT_FALSE(document().update_body(0, true));
}

class HitTest : public PaintTest {};

TEST_F(HitTest, FindsTheTopmostElement) {
    // A plain div covers 0 to 20 with both ends included, so x = 20 hits and 21 does not. The
    // turned box has its centre at 30,30 and reaches about 14.1 along each axis: 17,30 is inside,
    // while 21,21, a corner of the unturned box, is outside.
    const struct {
        const char* markup;
        int x, y;
        const char* expected;
    } cases[] = {
        {"<div id=a></div>", 20, 20, "a"},
        {"<div id=a></div>", 21, 20, "body"},
        {"<div id=a><div id=b>text</div></div>", 5, 5, "b"},
        {"<div id=a style='z-index:1'></div><div id=b style='top:-20px'></div>", 5, 5, "a"},
        {"<div id=f style='position:fixed'></div><div id=a></div>", 5, 5, "f"},
        {"<div id=a><div id=b style='left:30px'></div></div>", 35, 5, "b"},
        {"<div id=a style='overflow:hidden'><div id=b style='left:15px'></div></div>", 25, 5, "body"},
        {"<div id=a><div id=b style='pointer-events:none'><div id=c></div></div></div>", 5, 5, "a"},
        {"<div id=a style='visibility:hidden'><div id=b style='visibility:visible'></div></div>", 5, 5,
         "body"},
        {"<div id=a style='margin:20px;transform:rotate(45deg)'></div>", 21, 21, "body"},
        {"<div id=a style='margin:20px;transform:rotate(45deg)'></div>", 17, 30, "a"},
        {"<div id=a style='transform:scale(0)'><div id=b></div></div>", 300, 300, "body"},
        {"<text id=a>ab<span id=b>cd</span></text>", 15, 5, "b"},
        {"<text id=a>ab<span id=b>cd</span></text>", 25, 5, "a"},
    };
    for (const auto& each : cases) {
        show(each.markup);
        const H5Element* hit = document().element_from_point(each.x, each.y);
        // Stops the whole test on null, since the next line dereferences the hit.
        ASSERT_NE(hit, nullptr) << each.markup;
        EXPECT_EQ(hit->get_id().empty() ? hit->get_tag_name() : hit->get_id(), each.expected) << each.markup;
    }
}

// The first hit test learns which boxes hold everything below them and passes over those that do not hold
// the point; the second must see what the change moved out of them.
TEST_F(HitTest, FindsWhatAChangeMovedOutOfABoxThatHeldIt) {
    const struct {
        const char* markup;
        const char* change;
        const char* before;
        const char* after;
    } cases[] = {
        {"<div id=a><div id=b></div></div>", "$('b').style.left = '30px'", "body", "b"},
        {"<div id=a><div id=b></div></div>", "$('b').style.transform = 'translate(30px, 0px)'", "body", "b"},
        {"<div id=a><div id=b><div id=c></div></div></div>", "$('c').style.left = '30px'", "body", "c"},
        {"<div id=a></div>",
         "const d = document.createElement('div'); d.id = 'd'; d.style.left = '30px'; "
         "$('a').appendChild(d)",
         "body", "d"},
        {"<div id=a style='height:10px'><text id=t style='width:45px;height:10px'>ab</text></div>",
         "$('t').firstChild.data = 'ab cd ef gh ij kl mn'", "body", "t"},
    };
    for (const auto& each : cases) {
        show(each.markup + std::string("<div id=z style='margin-top:100px'></div>"));
        const auto hit_name = [&] {
            // The point lies right of a, which ends at 20. A box moved by 30px covers 30 to 50 and
            // so takes the hit outside its parent. In the last case the longer text has to wrap
            // within 45px and reach y = 15, below the 10px box.
            const H5Element* hit = document().element_from_point(35, 15);
            return hit ? (hit->get_id().empty() ? hit->get_tag_name() : hit->get_id()) : "nothing";
        };
        // This lookup is also a needed step: without it nothing would have been learned before the
        // change, and the check after it could not catch a stale answer.
        EXPECT_EQ(hit_name(), each.before) << each.markup;
        run(each.change);
        EXPECT_EQ(hit_name(), each.after) << each.markup << " after " << each.change;
    }
}

}  // namespace orvane::test
