// Hovering, clicking, dragging and the wheel, through the exports.
#include <climits>

#include "InputTest.h"

namespace orvane::test {
namespace {

using Mouse = InputTest;

// Entering fires mouseover on the hit element and up its ancestors, then mouseenter from the
// outermost newly hovered element inwards. Leaving runs mouseleave the other way, innermost first.
// seen() hands over the events and forgets them, so each expectation covers just the moves since
// the last one.
TEST_F(Mouse, HoverEventsFollowTheTwoChains) {
    run("watch([panel, a, b, other], 'mouseover mouseout mouseenter mouseleave', (e) => name(e.target))");
    // Drops the calls made while the page loaded, so that the exact cursor list below holds
    // nothing but the changes from these moves.
    host.take_calls();
    EXPECT_TRUE(move(120, 120));
    EXPECT_EQ(seen(), "a:mouseover(a) panel:mouseover(a) panel:mouseenter(panel) a:mouseenter(a)");
    move(121, 120);
    EXPECT_EQ(seen(), "");
    move(120, 250);
    EXPECT_EQ(seen(), "a:mouseout(a) panel:mouseout(a) a:mouseleave(a) panel:mouseover(panel)");
    EXPECT_THAT(host.take_calls(), testing::ElementsAre("set_cursor 1 pointer", "set_cursor 1 auto"));
    move(220, 120);
    seen();

    // Past the edge is outside, and the element that was left still counts as the hovered one.
    move(-1, 120);
    EXPECT_EQ(seen(), "b:mouseout(b) panel:mouseout(b) b:mouseleave(b) panel:mouseleave(panel)");
    EXPECT_EQ(matching("div:hover"), "");
    move(220, 120);
    EXPECT_EQ(seen(), "");
}

TEST_F(Mouse, AClickClimbsToTheWindowAndMovesTheFocus) {
    // Gives other the focus before anything is watched, so the click on a has something to blur
    // and this click leaves no events in the list.
    click(510, 110);
    run("watch([panel, a, other, window], 'mousemove mousedown mouseup click focus blur')");
    click(120, 120);
    // The focus changes between mousedown and mouseup, blur before focus. The window is watched
    // for all six types but hears just the click.
    EXPECT_EQ(seen(),
              "a:mousemove panel:mousemove a:mousedown panel:mousedown other:blur a:focus "
              "a:mouseup panel:mouseup a:click panel:click window:click");
}

TEST_F(Mouse, EventsNameWhatWasHit) {
    run("watch([panel], 'mousedown mouseup click', (e) => [name(e.target), e.clientX, e.offsetY, e.button])");
    click(120, 125);
    // offsetY is measured from the top of a, the element hit, even though the listener sits on
    // panel: a starts at 110, so 125 gives 15.
    EXPECT_EQ(seen(), "panel:mousedown(a,120,15,1) panel:mouseup(a,120,15,0) panel:click(a,120,15,)");

    for (const bool down : {true, false}) OvOnMouseEvent(window.handle, 120, 125, 0, 0, 2, down);
    EXPECT_EQ(seen(), "") << "only the primary button fires";
}

TEST_F(Mouse, AStoppedClickEndsTheWalkButReleasesTheWholeChain) {
    run("watch([panel, a, window], 'mousedown click'); a.onmousedown = a.onclick = (e) => "
        "e.stopPropagation()");
    // Stopping the mousedown on a keeps it from panel, yet both must turn :active, and the release
    // must clear both.
    press(120, 120);
    EXPECT_EQ(matching("div:active"), "panel a");
    release(120, 120);
    EXPECT_EQ(seen(), "a:mousedown a:click");
    EXPECT_EQ(matching(":active"), "");
}

TEST_F(Mouse, AReleaseIsAClickOnlyNearThePress) {
    run("watch([a], 'click')");
    // The press is at (130, 130) and the limit is 10 on each axis by itself, inclusive: (140, 140)
    // is about 14 away in a straight line and still clicks, while 141 or 119 on one axis is 11 off
    // and does not.
    const std::tuple<int, int, const char*> releases[] = {
        {140, 140, "a:click"}, {141, 130, ""}, {130, 119, ""}, {120, 120, "a:click"}};
    for (const auto& [x, y, events] : releases) {
        press(130, 130);
        release(x, y);
        EXPECT_EQ(seen(), events) << x << ", " << y;
        EXPECT_EQ(matching(":active"), "");
    }

    press(130, 130);
    // The pointer is released exactly where it was pressed, so here the distance rule alone would
    // allow a click.
    run("moveBy(5, 0)");
    release(130, 130);
    EXPECT_EQ(seen(), "") << "the press dragged the window";
}

TEST_F(Mouse, DragsAnElementOntoAnother) {
    run(R"(a.draggable = true;
           external.dragShakeThreshold = 5;
           watch([a, other], 'dragstart drag dragend dragenter dragover dragleave drop click',
                 (e) => [name(e.dragged), e.clientX]))");
    press(120, 120);
    // A shift equal to the threshold of 5 starts nothing. The next move is 11 from the press, and
    // that single move brings both dragstart and the first drag.
    move(125, 120);
    EXPECT_EQ(seen(), "");
    move(131, 120);
    EXPECT_EQ(seen(), "a:dragstart(a,131) a:drag(a,131)");
    move(510, 110);
    EXPECT_EQ(seen(), "other:dragenter(a,510) a:dragleave(a,510) a:drag(a,510)");
    // The drop target gets a last dragover before a hears dragend, and drop comes after that. No
    // click follows, though click is watched.
    release(510, 110);
    EXPECT_EQ(seen(), "other:dragover(a,510) a:drag(a,510) a:dragend(a,510) other:drop(a,510)");
    move(120, 120);
    EXPECT_EQ(seen(), "");
}

TEST_F(Mouse, ADragBelongsToTheNearestDraggableAncestorInItsAxes) {
    run(R"(panel.draggable = true;
           panel.style.transform = 'scale(2, 1)';
           watch([panel, b], 'dragstart', (e) => [name(e.target), e.clientX, e.clientY]))");
    host.run_frames(2);
    press(200, 120);
    move(210, 130);
    // The press lands on b, which is not draggable, so panel is dragged and b hears nothing. The
    // point is given in panel's own axes: x is 210 / 2 = 105 under the scale of 2, and y stays
    // 130.
    EXPECT_EQ(seen(), "panel:dragstart(panel,105,130)");
}

TEST_F(Mouse, TheWheelClimbsEvenWhenStopped) {
    run(R"(a.onwheel = (e) => e.stopPropagation();
           watch([panel, a], 'wheel', (e) => [name(e.target), e.deltaX, e.deltaY, e.clientX]))");
    move(120, 120);
    // The export takes the vertical delta before the horizontal one: -3, 7 arrives as deltaY -3
    // and deltaX 7. Stopping the event on a does not keep it from panel.
    EXPECT_FALSE(OvOnMouseEvent(window.handle, 120, 120, -3, 7, 0, false));
    EXPECT_EQ(seen(), "a:wheel(a,7,-3,0) panel:wheel(panel,7,-3,0)");
}

TEST_F(Mouse, AMoveWithinAnElementRestylesNothing) {
    host.capabilities.paint_throttling = 1;
    window.load_html(kBoxesPage);
    run("repaintInterval = -1");  // Only frames with an update are painted.
    move(120, 120);
    host.run_frames(3);
    EXPECT_THAT(window.dump(), testing::HasSubstr("color=#ff0000ff"));

    // The hover style has been painted by now. Clearing the count before OvRepaint holds that
    // request to zero submissions too, along with the nine moves from x = 121 to 129.
    window.submissions = 0;
    OvRepaint(window.handle);
    for (int x = 121; x < 130; ++x) {
        move(x, 120);
        host.run_frames();
    }
    EXPECT_EQ(window.submissions, 0);
}

TEST_F(Mouse, CoordinatesFarOutsideDoNoHarm) {
    run("a.draggable = true; watch([a], 'drag mouseup', (e) => e.offsetX); watch([a], 'touchmove')");
    for (const int far : {INT_MIN, INT_MAX}) {
        press(120, 120);
        move(125, 125);
        OvOnMouseEvent(window.handle, far, far, far, far, UINT32_MAX, true);
        // -1 - far turns each extreme into the other without overflow, whereas -far would overflow
        // for INT_MIN.
        OvOnMouseEvent(window.handle, -1 - far, far, 0, 0, UINT32_MAX, false);
        EXPECT_FALSE(touch(OV_TOUCH_BEGAN, static_cast<uint32_t>(far), far, far));
        touch(OV_TOUCH_ENDED, static_cast<uint32_t>(far), far, far);
    }
    EXPECT_THAT(seen(), testing::HasSubstr("a:mouseup"));
}

TEST_F(Mouse, ALinkIsFollowedUnlessPrevented) {
    host.files["unity://ui/next.html"] = "<html><body>next</body></html>";
    window.load_html(R"(<html><body><a href="next.html" style="width:50px;height:50px"
        onclick="if (globalThis.stay) event.preventDefault(); globalThis.got = event + event.button">go</a></body></html>)");
    run("globalThis.stay = true");
    // The handler prevents the default here, so the page must survive settling; reading got from
    // it shows both that the handler ran and that nothing was loaded in its place.
    click(20, 20);
    host.settle();
    EXPECT_EQ(window.eval("got"), "[MouseClickEvent object]0");
    run("stay = false");
    click(20, 20);
    host.settle();
    EXPECT_THAT(window.texts(), testing::ElementsAre("next"));
}

TEST_F(Mouse, FocusHandlersMayMoveTheFocusAgain) {
    const struct {
        const char* handlers;
        const char* events;
        const char* focused;
    } cases[] = {
        {"a.onblur = () => a.focus()", "a:blur a:focusout other:focus other:focusin", "other"},
        {"other.onfocus = () => other.blur()", "a:blur a:focusout other:focus other:focusin", "other"},
        {"a.onblur = () => other.focus(); other.onfocus = () => a.focus()",
         "other:focus other:focusin a:blur a:focusout", "other"},
        {"a.onfocusout = () => body.removeChild(panel)", "a:blur a:focusout other:focus other:focusin",
         "other"},
    };
    // Whatever the handlers do, the clicked element ends up focused and is announced once. In the
    // third case the nested other.focus() is recorded ahead of the blur whose handler called it.
    for (const auto& [handlers, events, focused] : cases) {
        SCOPED_TRACE(handlers);
        window.load_html(kBoxesPage);
        // a is focused before the watch begins, so its own focus event stays out of the expected
        // list.
        run("a.focus(); watch([a, other], 'focus blur focusin focusout'); " + std::string(handlers));
        click(510, 110);
        EXPECT_EQ(seen(), events);
        EXPECT_EQ(window.eval("name(document.activeElement)"), focused);
    }
}

// The sanitizers are the judge here; the page only has to come out alive.
TEST_F(InputTest, HandlersMayWreckThePageInMidDispatch) {
    // The navigating havoc lands on the same boxes page, so other can still be looked up at the
    // end of each round.
    host.files["unity://ui/next.html"] = kBoxesPage;
    const char* types[] = {"mouseover", "mouseenter", "mouseout", "mouseleave", "mousemove",
                           "mousedown", "mouseup",    "click",    "focus",      "blur",
                           "wheel",     "dragstart",  "drag",     "dragenter",  "dragend",
                           "drop",      "touchstart", "touchend", "keydown"};
    const char* havocs[] = {
        "panel.innerHTML = ''; body.removeChild(panel); a = b = panel = null; std.gc()",
        "this.removeEventListener(type, wreck); for (let i = 0; i < 40; ++i) watch([this], type + ' x' + i)",
        "other.focus(); this.blur(); external.changeOverElement(other)",
        "location.href = 'next.html'",
    };
    for (const std::string havoc : havocs) {
        for (const std::string type : types) {
            SCOPED_TRACE(type + ": " + havoc);
            window.load_html(kBoxesPage);
            // The counter lets the havoc strike once per page, at the first event of the type;
            // later events run against whatever it left behind.
            run("globalThis.type = '" + type + "'; globalThis.runs = 0; a.draggable = true;" +
                "function wreck() { if (runs++ === 0) {" + havoc + "} }" +
                "a.addEventListener(type, wreck); b.addEventListener(type, wreck)");
            // The steps together must raise each listed type on a or b. This click also focuses a,
            // so the key event has a target there, and the last click, on other, takes the focus
            // away again.
            click(120, 120);
            OvOnKeyEvent(window.handle, 'A', 0, true);
            OvOnMouseEvent(window.handle, 120, 120, 1, 0, 0, false);
            touch(OV_TOUCH_BEGAN, 1, 120, 120);
            touch(OV_TOUCH_ENDED, 1, 120, 120);
            press(120, 120);
            move(130, 130);
            release(220, 120);
            click(510, 110);
            // Without this, a type that never fired would pass while testing nothing.
            EXPECT_NE(window.eval("runs"), "0");
            host.settle();
            EXPECT_EQ(window.eval("other.id"), "other");
        }
    }
}

}  // namespace
}  // namespace orvane::test
