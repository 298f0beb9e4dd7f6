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
    change("a.style.opacity = 0.125; a.style.opacity = 1");
    EXPECT_EQ(styles().opacity, 0.5f);
    advance(0.5f);
    EXPECT_EQ(styles().opacity, 0.75f);
    advance(0.5f);
    EXPECT_TRUE(comes_to_rest());
    EXPECT_EQ(styles().opacity, 1);
}

TEST_F(Transitions, ChangingOnePropertyLetsTheOthersReachTheirTargets) {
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
    ASSERT_TRUE(comes_to_rest());
    change("a.style.backgroundColor = 'blue'");
    advance(0.5f);
    EXPECT_EQ(styles().background()->color, WebColor(127, 0, 127, 254));
}

TEST_F(Transitions, NoneStopsThemButRemovingTheDeclarationDoesNot) {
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
    EXPECT_EQ(width(), 20);
    advance(0.5f);
    EXPECT_EQ(width(), 70);
}

TEST_F(Transitions, APercentageSurvivesAParentThatWasNeverLaidOut) {
    show_box("");
    change(
        "a.innerHTML = '<div><div id=\"b\" style=\"transition: width 1s\"></div></div>';"
        "$('b').style.width = '50%'");
    advance(1);
    EXPECT_EQ(window().eval("$('b').getBoundingClientRect().width"), "10");
}

}  // namespace orvane::test
