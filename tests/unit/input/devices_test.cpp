// Touches, keys, text and gamepads, through the exports.
#include "InputTest.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using Touches = InputTest;
using Keys = InputTest;
using Gamepads = InputTest;

// Events are watched on the two outer boxes, so those on "a" arrive by bubbling. In each entry
// stand the target, `touches` and `targetTouches`; an empty list leaves nothing between its
// commas.
TEST_F(Touches, StayWithTheElementTheyBeganOn) {
    run(R"(const list = (touches) => touches.map((t) => t.identifier + name(t.target) + t.clientX).join('+');
           watch([panel, other], 'touchstart touchmove touchend touchcancel click',
                 (e) => [name(e.target), list(e.touches), list(e.targetTouches)]))");
    EXPECT_TRUE(touch(OV_TOUCH_BEGAN, 5, 120, 120));
    EXPECT_EQ(seen(), "panel:touchstart(a,5a120,5a120)");
    // The finger is now over "other", yet the target remains "a"; only the coordinate changes,
    // from 120 to 510.
    touch(OV_TOUCH_MOVED, 5, 510, 110);
    EXPECT_EQ(seen(), "panel:touchmove(a,5a510,5a510)");
    // A touch that rests sends no event, so the next entry is the second finger's touchstart.
    EXPECT_FALSE(touch(OV_TOUCH_STATIONARY, 5, 510, 110));
    touch(OV_TOUCH_BEGAN, 7, 520, 110);
    EXPECT_EQ(seen(), "other:touchstart(other,5a510+7other520,7other520)");
    touch(OV_TOUCH_STATIONARY, 7, 520, 110);
    // The touch leaves both lists before its event is sent: `touches` holds just finger 7, and
    // `targetTouches` is empty, as finger 7 began on "other".
    touch(OV_TOUCH_ENDED, 5, 510, 110);
    EXPECT_EQ(seen(), "panel:touchend(a,7other520,)");
    touch(OV_TOUCH_CANCELLED, 7, 120, 120);
    EXPECT_EQ(seen(), "other:touchcancel(other,,)");

    // The id is free again, and a touch that never began goes to what lies under it.
    touch(OV_TOUCH_ENDED, 5, 510, 110);
    EXPECT_EQ(seen(), "other:touchend(other,,)");
}

// Ids 0 to 10 make eleven touches, and ten are kept. Both problems are taken here, since the
// fixture accepts none at the end.
TEST_F(Touches, TheEleventhIsDropped) {
    run("a.ontouchstart = (e) => { globalThis.count = e.targetTouches.length; }");
    for (uint32_t id = 0; id <= 10; ++id) touch(OV_TOUCH_BEGAN, id, 120, 120);
    EXPECT_EQ(window.eval("count"), "10");
    EXPECT_THAT(host.take_problems(), testing::ElementsAre(testing::HasSubstr("UpdateTouchEvent over size")));
    // Id 10 was never stored, so ending it finds nothing to remove.
    touch(OV_TOUCH_ENDED, 10, 120, 120);
    EXPECT_THAT(host.take_problems(), testing::Contains(testing::HasSubstr("RemoveTouch not found:10")));
}

// Without a focus the window alone hears the key. With one, the event climbs from the focused
// element and then goes to the window as a separate step, which stopPropagation can't prevent.
TEST_F(Keys, BubbleFromTheFocusAndAlwaysReachTheWindow) {
    run("watch([a, panel, window], 'keydown keypress keyup', (e) => [e.type, name(e.currentTarget)])");
    OvOnKeyEvent(window.handle, 'A', 0, true);
    EXPECT_EQ(seen(), "window:keydown(keydown,window)");

    run("a.focus()");
    OvOnKeyEvent(window.handle, 'A', 0, false);
    EXPECT_EQ(seen(), "a:keyup(keyup,a) panel:keyup(keyup,a) window:keyup(keyup,window)");

    run("a.onkeydown = (e) => { e.stopPropagation(); e.hasHandled = true; }");
    // "panel" gets neither event, as the stop also holds for the keypress. Setting hasHandled on
    // the element's event does not change the result.
    EXPECT_FALSE(OvOnKeyEvent(window.handle, 'A', 0, true));
    EXPECT_EQ(seen(), "a:keydown(keydown,a) a:keypress(keydown,a) window:keydown(keydown,window)");
    // The answer to the host comes from the event that the window receives, and any truthy value
    // will do, here a string.
    run("addEventListener('keydown', (e) => { e.hasHandled = 'yes'; })");
    EXPECT_TRUE(OvOnKeyEvent(window.handle, 'A', 0, true));
}

// Each flag in a case starts with a comma because it follows key and code in the joined array:
// 0x02 gives "13,13,altKey". 0x3F sets alt, ctrl and shift but not meta. isDown is asked for too,
// and it stays unset on a keydown.
TEST_F(Keys, CarryTheirCodeAndModifiers) {
    run(R"(a.focus();
           watch([a], 'keydown', (e) => [e.key, e.code,
                 ...['altKey', 'ctrlKey', 'shiftKey', 'metaKey', 'isDown'].filter((flag) => e[flag])]))");
    const std::pair<uint8_t, std::string> cases[] = {{0, ""},
                                                     {0x02, ",altKey"},
                                                     {0x04, ",ctrlKey"},
                                                     {0x80, ",metaKey"},
                                                     {0x3F, ",altKey,ctrlKey,shiftKey"}};
    for (const auto& [modifiers, flags] : cases) {
        OvOnKeyEvent(window.handle, 13, modifiers, true);
        EXPECT_EQ(seen(), "a:keydown(13,13" + flags + ")");
    }
    // "a" has the focus but is a plain box, so typed text finds no target.
    EXPECT_EQ(OvOnKeyBoardInput(window.handle, "x", false, false, false), OV_TEXT_INPUT_NO_TARGET);
}

// The element is notified directly, as the animation code would, and the events go out with the
// next frame. Of two ends waiting together "first" is kept, while the transition is of another
// type and has its own place. "panel" hears nothing, so these events don't bubble.
TEST_F(InputTest, AnimationNoticesWaitForTheUpdateAndTheFirstOfATypeWins) {
    run("watch([a, panel], 'animationend transitionstart', (e) => [e, e.name])");
    H5Element* element =
        unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_document()->get_element_by_id("a");
    element->on_animation_end("first");
    element->on_animation_end("second");
    element->on_transition_start("width");
    EXPECT_EQ(seen(), "");
    host.run_frames();
    EXPECT_EQ(
        seen(),
        "a:animationend([AnimationEvent object],first) a:transitionstart([TransitionEvent object],width)");
}

// A page keeps one gamepad object from the first event until the disconnection, and a later
// connection at the same index gets a new one. The set `pads` counts objects by identity.
TEST_F(Gamepads, EveryPageHasOneObjectForEachStayOfAGamepad) {
    TestWindow& second = host.show(kBoxesPage);
    for (TestWindow* page : {&window, &second}) {
        page->eval(R"(globalThis.pads = new Set();
            watch([window], 'gamepadconnected gamepaddisconnected', (e) => {
                pads.add(e.gamepad);
                e.gamepad.addEventListener('x', () => e);
                return [e.type, e.key, e.index, e.axis, e.isDown, e.gamepad.id, e.gamepad.connected];
            }))");
        // Index 3 was never announced, so the pad appears as "unknown" but connected.
        EXPECT_FALSE(OvOnGamepadEvent(page->handle, 4, 3, 0.5f, true));
        EXPECT_EQ(page->eval("take()"), "window:gamepadconnected(GamepadKey,4,3,0.5,true,unknown,true)");
    }

    // This only gives the known pad its name, with no event to either page. Nor does disconnecting
    // 99, which no page has met.
    OvOnGamepadConnected(3, "pad");
    OvOnGamepadDisconnected(99);
    OvOnGamepadDisconnected(3);
    for (TestWindow* page : {&window, &second}) {
        EXPECT_EQ(page->eval("take()"),
                  "window:gamepaddisconnected(GamepadDisconnected,0,0,0,false,pad,false)");
        // The event for the key and the one for the disconnection carried the same object.
        EXPECT_EQ(page->eval("pads.size"), "1");
    }

    second.destroy();
    OvOnGamepadConnected(3, nullptr);
    OvOnGamepadEvent(window.handle, 4, 3, 0, false);
    // The first object keeps its name and stays disconnected; the second has an empty id because
    // the name was null.
    EXPECT_EQ(window.eval("[...pads].map((pad) => [pad.index, pad.id, pad.connected]).join(' ')"),
              "3,pad,false 3,,true");
    // Connecting and disconnecting name no window, so the test ends the pad's stay itself.
    OvOnGamepadDisconnected(3);
}

TEST_F(Gamepads, TheStickTurnsTheWheelEveryFrameUnlessScriptTakesIt) {
    run("watch([a], 'wheel', (e) => [e.deltaX, e.deltaY])");
    // The wheel goes to what lies under the pointer, so it has to rest on "a" first.
    move(120, 120);
    // One report of the stick is followed by two frames, which shows whether the wheel turns again
    // while the stick is merely held.
    const auto tilt = [&](uint32_t axis, float value) {
        EXPECT_TRUE(OvOnGamepadEvent(window.handle, axis, 0, value, false));
        host.run_frames(2);
        return seen();
    };
    EXPECT_EQ(tilt(OV_GAMEPAD_STICK_X, 0.1f), "");
    // Each frame sends its own event, with the sign turned round for X: 0.5 gives a deltaX of
    // -0.5.
    EXPECT_EQ(tilt(OV_GAMEPAD_STICK_X, 0.5f), "a:wheel(-0.5,0) a:wheel(-0.5,0)");
    // A tilt this small counts as rest and ends the turning.
    EXPECT_EQ(tilt(OV_GAMEPAD_STICK_X, 0.05f), "");

    // For -1 the script only sets hasHandled, and no wheel follows. For 1 it also calls
    // preventDefault, and the wheel turns again.
    run("ongamepadconnected = (e) => { e.hasHandled = true; if (e.axis > 0) e.preventDefault(); }");
    EXPECT_EQ(tilt(OV_GAMEPAD_STICK_Y, -1), "");
    EXPECT_THAT(tilt(OV_GAMEPAD_STICK_Y, 1), testing::EndsWith("0,1)"));
}

}  // namespace
}  // namespace orvane::test
