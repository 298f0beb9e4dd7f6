// Wheel, drag, fling and bounce, through the mouse export and on a clock of 60 frames a second.
#include "ScrollTest.h"

namespace orvane::test {
namespace {

// Plays wheel, stick and pointer input into a list and checks the offsets it reaches, the scroll
// events it fires and whether it then rests. The fling tests start from swipe_up, which leaves the
// pointer down so that each test chooses the ending: a release, a pause or a slower step. The
// order of frames and reads matters, because the first step of a fling or bounce already shows
// when release returns. Reading the events also clears them, so a call whose result is dropped
// starts a fresh count.
class ScrollMotion : public ScrollTest {
protected:
    // Leaves the list at 50, with the pointer still down and going up at 600 pixels a second.
    void swipe_up() {
        move_to(50, 90);
        press();
        // Ten pixels in one frame of a sixtieth of a second make the speed, and five such steps
        // make the offset.
        for (int step = 0; step < 5; ++step) move_by(0, -10);
    }
};

TEST_F(ScrollMotion, TheWheelFollowsTheOptionsAndTheAxesThatScroll) {
    // A notch is worth 25 pixels by default, so two down and three across give 50 and 75. With a
    // speed of 10 and a sensitivity of 1.5, two notches give 30. A speed with a unit falls back to
    // the default, while a negative or empty one stops the wheel.
    const struct {
        const char* attributes;
        const char* content;
        Point offsets;
    } cases[] = {
        {"", kTall, {0, 50}},
        {"", kWide, {75, 0}},
        {"", kTallAndWide, {75, 50}},
        {"", "width:100px;height:100px", {0, 0}},
        {"", "width:100px;height:130px", {0, 30}},
        {"wheel-speed=10 scroll-sensitivity=1.5", kTall, {0, 30}},
        {"wheel-speed=40px", kTall, {0, 50}},
        {"wheel-speed=-40", kTall, {0, 0}},
        {"wheel-speed=''", kTall, {0, 0}},
        {"scroll-sensitivity=1e99", kTall, {0, 0}},
    };
    for (const auto& [attributes, content, offsets] : cases) {
        SCOPED_TRACE(std::string(attributes) + " " + content);
        show_list(attributes, content);
        // A wheel that moves nothing must be reported as unhandled and fire no event; a move on
        // both axes fires one.
        const bool moves = offsets != Point();
        EXPECT_EQ(wheel(-2, -3), moves);
        EXPECT_EQ(left(), offsets.x);
        EXPECT_EQ(top(), offsets.y);
        EXPECT_EQ(take_events(), moves ? 1 : 0);
        EXPECT_TRUE(is_idle());
    }
}

TEST_F(ScrollMotion, TheWheelEndsAtThePaddingAndThenScrollsTheParent) {
    // The border leaves 94 of the list's 100 pixels, and the padding makes the content 214 high,
    // so the scroll ends at 120.
    show_list("", "width:80px;height:200px", "padding:7px;border:3px solid red;margin-bottom:900px");
    // Cancelling the event holds back the list alone: the page behind it still takes the 25
    // pixels.
    run("document.body.style.overflow = 'scroll'; $('list').onwheel = (event) => event.preventDefault()");
    wheel(-1);
    EXPECT_EQ(window().eval("[$('list').scrollTop, scrollY]"), "0,25");
    run("$('list').onwheel = null");
    // What is left over at the end of the list is not handed on. The page stays at 25 until the
    // next notch.
    wheel(-100);
    wheel(-1);
    EXPECT_EQ(window().eval("[$('list').scrollTop, scrollY]"), "120,50");
}

TEST_F(ScrollMotion, TheStickScrollsEachFrameWhileItIsTilted) {
    constexpr uint32_t kStickX = 228, kStickY = 229;
    show_list("", kTallAndWide);
    OvOnGamepadConnected(0, "pad");
    // Full tilt covers 100 pixels in four frames and half tilt 50. A negative vertical tilt
    // scrolls down.
    OvOnGamepadEvent(window().handle, kStickX, 0, 1, true);
    OvOnGamepadEvent(window().handle, kStickY, 0, -0.5f, true);
    host.run_frames(4);
    for (uint32_t axis : {kStickX, kStickY}) OvOnGamepadEvent(window().handle, axis, 0, 0, true);
    host.run_frames(2);
    EXPECT_EQ(window().eval("[$('list').scrollLeft, $('list').scrollTop]"), "100,50");
    EXPECT_EQ(window().eval("$('content').getBoundingClientRect().y"), "-50");
    EXPECT_TRUE(is_idle());
}

TEST_F(ScrollMotion, APressHitsWhatHasScrolledUnderThePointer) {
    show_list();
    // No pointer move comes between this scroll and the press, so the press has to find its target
    // by the new offset.
    run("$('content').innerHTML = '<div id=\"far\" style=\"margin-top:540px;width:100px\"></div>';"
        "$('far').onclick = () => globalThis.clicked = true; $('list').scrollTop = 500");
    press();
    release();
    EXPECT_EQ(window().eval("globalThis.clicked"), "true");
}

TEST_F(ScrollMotion, ADragMovesTheContentAlongTheElementsOwnAxes) {
    show_list("scroll-sensitivity=3", kTallAndWide, "transform:rotate(90deg)");
    press();
    // In the turned list, 20 to the right is 20 up its own vertical axis, and 10 up is 10 back
    // along its horizontal one. Tripled by the sensitivity, that is 60 and 30.
    move_by(20, -10);
    EXPECT_NEAR(left(), 30, 0.01);
    EXPECT_NEAR(top(), 60, 0.01);
}

TEST_F(ScrollMotion, AFlingDecaysAndThenThePageRests) {
    const struct {
        const char* attributes;
        float after_one_frame, at_rest;
    } cases[] = {
        {"", 55, 195},
        {"inertia-version=3 inertia=TRUE deceleration-rate=0.01", 55, 110},
        {"inertia-version=2", 60, 295},
        {"inertia-version=2 friction-coefficient=5 static-velocity-drag=700", 59, 123},
        {"inertia=yes", 50, 50},
    };
    for (const auto& [attributes, after_one_frame, at_rest] : cases) {
        SCOPED_TRACE(attributes);
        show_list(attributes);
        swipe_up();
        release();
        EXPECT_EQ(top(), after_one_frame);
        host.run_frames(80);
        EXPECT_EQ(top(), at_rest);
        EXPECT_TRUE(is_idle());
        // Counted only once the list rests, so that any later submission would mean the page still
        // draws without need.
        const int submissions = window().submissions;
        take_events();
        host.run_frames(5);
        EXPECT_EQ(window().submissions, submissions);
        EXPECT_EQ(take_events(), 0);
    }
}

TEST_F(ScrollMotion, APauseOrASlowLastStepDoesNotFling) {
    show_list("inertia-version=2");
    swipe_up();
    host.run_frames(7);
    release();
    EXPECT_EQ(top(), 50);

    show_list();
    swipe_up();
    // Two pixels in a frame are 120 a second, too slow to fling in spite of the faster steps
    // before.
    move_by(0, -2);
    release();
    EXPECT_EQ(top(), 52);
}

TEST_F(ScrollMotion, MeasuringDoesNotSpeedAFlingUpAndAnAssignmentEndsIt) {
    show_list();
    swipe_up();
    release();
    window().eval("for (let i = 0; i < 9; ++i) $('content').getBoundingClientRect()");
    EXPECT_EQ(top(), 55);
    host.run_frames();
    EXPECT_EQ(top(), 60);
    // The assigned value equals the current offset, so even an assignment that changes nothing has
    // to stop the fling.
    run("$('list').scrollTop = 60");
    EXPECT_EQ(top(), 60);
}

TEST_F(ScrollMotion, AFlingThatHitsTheEndIsOver) {
    // The range ends at 60, which the fling reaches in its second step of five pixels. Content
    // that grows afterwards must not revive it.
    show_list("", "width:100px;height:160px");
    swipe_up();
    release();
    host.run_frames(4);
    EXPECT_EQ(top(), 60);
    EXPECT_TRUE(is_idle());
    run("$('content').style.height = '900px'");
    EXPECT_EQ(top(), 60);
}

TEST_F(ScrollMotion, AnOverscrollStretchesAndBouncesBack) {
    // The capital letter keeps the first option from being recognised, so the list still
    // stretches; the lower-case spelling does clamp.
    for (const char* attributes : {"movement-type=Clamped", "inertia-version=2"}) {
        SCOPED_TRACE(attributes);
        show_list(attributes);
        press();
        move_by(0, 20);
        move_by(0, 280);  // together a quarter of twice the window's height
        EXPECT_NEAR(top(), -80 * (1 - std::pow(0.75, 4)), 0.01);
        move_by(0, 1'000'000);
        EXPECT_NEAR(top(), -80, 0.01);
        release();
        // The first frame of the bounce gives back a thirty-sixth of the stretch, about 2.2 of 80
        // pixels.
        EXPECT_NEAR(top(), -80 * (1 - 1.0 / 36), 0.01);
        take_events();
        host.run_frames(8);
        EXPECT_EQ(top(), 0);
        EXPECT_EQ(take_events(), 1);
        EXPECT_TRUE(is_idle());
    }
}

TEST_F(ScrollMotion, TheOptionsLimitAnOverscroll) {
    const std::pair<const char*, float> cases[] = {
        {"movement-type=clamped", 0}, {"feedback=false", 0}, {"over_size=30", 30}};
    for (const auto& [attributes, stretch] : cases) {
        show_list(attributes, kWide);
        press();
        move_by(-9000, 0);
        EXPECT_EQ(left(), 1900 + stretch) << attributes;
    }
}

TEST_F(ScrollMotion, AReleaseThatLeavesTheRangeStillBouncesBack) {
    show_list();
    press();
    move_by(0, -1);
    // The drag has gone one pixel the other way, so the movement that comes with the release alone
    // takes the list past its start.
    release(0, 301);
    EXPECT_LT(top(), -50);
    host.run_frames(9);
    EXPECT_EQ(top(), 0);
    EXPECT_TRUE(is_idle());
}

TEST_F(ScrollMotion, AHandlerMayTakeTheContainerAwayInMidDrag) {
    for (const char* action : {"document.body.innerHTML = ''", "$('list').style.overflow = 'hidden'"}) {
        show_list();
        // The count goes up before the action, which ends the scrolling from inside its own event.
        // The later steps of the swipe must then fire nothing.
        run(std::string("$('list').onscroll = () => { ++events; ") + action + " }");
        swipe_up();
        release();
        EXPECT_EQ(take_events(), 1) << action;
        EXPECT_TRUE(is_idle());
    }
}

}  // namespace
}  // namespace orvane::test
