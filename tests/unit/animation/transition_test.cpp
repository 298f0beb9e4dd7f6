/*
 * Tests CSS transitions, from how the lists in a declaration are matched to what happens on
 * interruption and with absurd times. Each test shows the box, sets the new value through change,
 * whose update of no time starts the transition, and then advances the clock and reads the value
 * on the way. The transition has to be in the styles before the value changes, or in the same
 * change.
 */
#include <cmath>

#include "MotionTest.h"

namespace orvane::test {

using Transitions = MotionTest;

TEST_F(Transitions, ListsAreMatchedByPosition) {
    struct Case {
        const char* declarations;
        float width, opacity;  // one second after both were changed
    };
    const Case cases[] = {
        {"transition: width 2s linear, opacity 4s linear", 70, 0.75f},
        {"transition: width 2s 500ms linear, opacity 1s 2s", 45, 1},
        {"transition: all 2s linear", 120, 0},
        {"transition: width 2s linear, width 4s linear", 70, 0},
        {"transition-name: width opacity; transition-duration: 2s; transition-timing-function: linear", 70,
         0},
        {"transition-name: opacity, width; transition-duration: 9s 4s;"
         "transition-timing-function: ease, cubic-bezier(0, 0, 1, 1)",
         45, 0},
    };
    // Width goes from 20 to 120 and opacity from 1 to 0. A delay of 500ms leaves 0.5 s of 2 s, a
    // quarter, so 45. A property that is not named, or whose place in the durations is empty, is
    // at its target at once, and so are both under "all". If a name comes twice, the first counts:
    // 70, not 45.
    for (const Case& c : cases) {
        show_box(c.declarations, "#a.wide { width: 120px; opacity: 0 }");
        change("a.className = 'wide'");
        advance(1);
        EXPECT_EQ(width(), c.width) << c.declarations;
        EXPECT_EQ(styles().opacity, c.opacity) << c.declarations;
    }
}

TEST_F(Transitions, AnInterruptedOneGoesOnFromWhatIsOnScreen) {
    show_box("transition: opacity 1s linear");
    change("a.style.opacity = 0");
    advance(0.5f);
    // Both values are set before the next update, so only the last one becomes a target. The new
    // transition starts from the 0.5 on screen and takes its full second, which gives 0.75
    // halfway.
    change("a.style.opacity = 0.125; a.style.opacity = 1");
    EXPECT_EQ(styles().opacity, 0.5f);
    advance(0.5f);
    EXPECT_EQ(styles().opacity, 0.75f);
    advance(0.5f);
    EXPECT_TRUE(comes_to_rest());
    EXPECT_EQ(styles().opacity, 1);
}

TEST_F(Transitions, ChangingOnePropertyLetsTheOthersReachTheirTargets) {
    // The height has a transition of its own and the colour has none; neither may restart the
    // width or make it jump. 60% of the 200 wide parent is 120, so halfway is 70.
    for (const char* interruption : {"a.style.height = '30px'", "a.style.color = 'blue'"}) {
        show_box("transition: width 1s linear, height 1s");
        change("a.style.width = '60%'");
        advance(0.5f);
        change(interruption);
        EXPECT_EQ(width(), 70);
        advance(1);
        EXPECT_EQ(width(), 120) << interruption;
    }
}

TEST_F(Transitions, ABackgroundColourMovesOnAnIdlePage) {
    show_box("transition: background-color 1s linear");
    advance(1);
    // An assertion, since the test means something only if the page has really stopped asking for
    // updates before the colour changes.
    ASSERT_TRUE(comes_to_rest());
    change("a.style.backgroundColor = 'blue'");
    advance(0.5f);
    EXPECT_EQ(styles().background()->color, WebColor(127, 0, 127, 254));
}

TEST_F(Transitions, NoneStopsThemButRemovingTheDeclarationDoesNot) {
    // With "none" the width jumps to its target of 120. With the class gone there is no
    // declaration left, and the running transition goes on to 70 at half time.
    for (const auto& [next_class, expected] : {std::pair{"still", 120.0f}, std::pair{"", 70.0f}}) {
        show_box("", ".moving { transition: width 1s linear } .still { transition: none }");
        change("a.className = 'moving'");
        change("a.style.width = '120px'");
        change(string_format("a.className = '%s'", next_class));
        advance(0.5f);
        EXPECT_EQ(width(), expected);
    }
}

TEST_F(Transitions, AFixedElementNeverShowsItsTargetEarly) {
    show_box("position: fixed; transition: width 1s linear");
    change("a.style.width = '120px'");
    // No time has passed yet, so a width of 120 here would be the target showing for one frame.
    EXPECT_EQ(width(), 20);
    advance(0.5f);
    EXPECT_EQ(width(), 70);
}

TEST_F(Transitions, APercentageSurvivesAParentThatWasNeverLaidOut) {
    show_box("");
    // The elements and the 50% arrive in one script, so the transition begins before the parent
    // has a width to take the percentage of. It must still end at half of the 20 that "a" is wide.
    change(
        "a.innerHTML = '<div><div id=\"b\" style=\"transition: width 1s\"></div></div>';"
        "$('b').style.width = '50%'");
    advance(1);
    EXPECT_EQ(window().eval("$('b').getBoundingClientRect().width"), "10");
}

TEST_F(Transitions, AbsurdTimesGiveFiniteValuesAndEndWhereTheyCan) {
    struct Case {
        const char* duration;
        const char* delay;
        const char* timing;
        float final_opacity;  // NaN: any finite value, and the transition may never end
    };
    // NaN equals nothing, not even itself, so the loop has to ask for it with isnan.
    constexpr float kAny = NAN;
    // A final 1 stands for a transition that never leaves its start, because its duration or delay
    // is endless or no number. A huge negative delay instead puts it past its end at once.
    const Case cases[] = {
        {"0s", "0s", "linear", 0},
        {"-1s", "0s", "ease", 0},
        {"1e-40s", "0s", "steps(0)", 0},
        {"1s", "-1e39s", "steps(-3)", 0},
        {"1s", "0s", "cubic-bezier(0, 1e39, 1, -1e39)", 0},
        {"1e39s", "0s", "linear", 1},
        {"1s", "1e39s", "linear", 1},
        {"1s", "nans", "linear", 1},
        {"nans", "0s", "cubic-bezier(nan, 0, 1, nan)", kAny},
    };
    for (const Case& c : cases) {
        const std::string settings = string_format("%s %s %s", c.duration, c.delay, c.timing);
        show_box(
            string_format("transition-name: opacity transform; transition-duration: %s %s;"
                          "transition-delay: %s %s; transition-timing-function: %s, %s",
                          c.duration, c.duration, c.delay, c.delay, c.timing, c.timing));
        change("a.style.opacity = 0; a.style.transform = 'rotate(90deg)'; a.className = 'restyled'");
        for (float seconds : {0.0f, 0.5f, 1e9f}) {
            advance(seconds);
            const Matrix2D& matrix = box().getGlobalMatrix();
            EXPECT_TRUE(std::isfinite(styles().opacity + matrix.a + matrix.b + matrix.tx)) << settings;
        }
        if (std::isnan(c.final_opacity)) continue;
        EXPECT_EQ(styles().opacity, c.final_opacity) << settings;
        // Only a transition that reached its target has to let the page rest; the endless ones may
        // go on asking for updates.
        if (c.final_opacity == 0) {
            EXPECT_TRUE(comes_to_rest()) << settings;
        }
    }
}

}  // namespace orvane::test
