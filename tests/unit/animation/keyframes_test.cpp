/*
 * Tests CSS keyframe animations from the style sheet to the values on the element. The fixture's
 * tests show a page through play, move the clock by hand with advance, and compare styles or
 * widths with numbers worked out beforehand. Time adds up from one advance to the next, so their
 * order is part of every expected value. One test needs no page: it sorts keyframes that count
 * their own comparisons and moves.
 */
#include <cmath>

#include "MotionTest.h"
#include "core/html/animation/AnimatableProperty.h"
#include "core/html/animation/Track.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane::test {

class Keyframes : public MotionTest {
protected:
    // The box is shown before it has an animation, so the clip starts in the update of no time
    // that change runs, and the first advance counts from 0. Each call shows the page anew, which
    // lets a test run many cases in a loop.
    void play(const std::string& frames, const std::string& animation, const std::string& style = "") {
        show_box(style, "@keyframes k {" + frames + "}");
        change("a.style.animation = '" + animation + "'");
    }

    // With linear timing the width is 100 plus the percentage done, and it cannot be mistaken for
    // the 20 that the box has without a clip.
    static constexpr const char* kGrow = "from { width: 100px } to { width: 200px }";
};

TEST_F(Keyframes, EveryValueTypeBlendsByItsOwnRule) {
    play(
        "from { opacity: 0; z-index: -3; color: black; width: 10px; position: relative; visibility: visible;"
        "  transform: rotate(0deg); transform-origin: 0% 8px; background-position: 0px 0%;"
        "  background-size: 4px 8px; text-shadow: 1px -3px 0px red; text-stroke: 0 red;"
        "  box-shadow: 0px 4px 8px 0px red }"
        "to { opacity: 0.5; z-index: 5; color: white; width: 50%; position: absolute; visibility: hidden;"
        "  transform: rotate(360deg); transform-origin: 100% 0px; background-position: 8px 100%;"
        "  background-size: 8px 16px; text-shadow: 3px 5px 4px blue; text-stroke: 4 blue;"
        "  box-shadow: inset 4px 0px 0px 2px blue }",
        "k 1s linear");
    // A quarter of the way, the keywords still hold their first value. The rotation stands at 90
    // degrees, whose sine is the 1 expected in b.
    advance(0.25f);
    EXPECT_EQ(styles().position, H5CssPosition::Relative);
    EXPECT_EQ(styles().visibility, H5CssVisibility::Visible);
    EXPECT_NEAR(box().getGlobalMatrix().b, 1, 1e-5);

    // From the middle on, keywords and the inset flag have their second value, while numbers are
    // the mean of both ends: z-index goes from -3 to 5 and gives 1.
    advance(0.25f);
    constexpr auto px = H5CssLength::px;
    constexpr H5CssLength kHalf = H5CssLength::percent(50);
    // Halfway from red to blue. The 254 is what two opaque ends give when each half of 255 is cut
    // to 127 before they are added.
    constexpr WebColor kPurple(127, 0, 127, 254);
    EXPECT_EQ(styles().opacity, 0.25f);
    EXPECT_EQ(box().get_z_index(), 1);
    EXPECT_EQ(styles().color, WebColor(127, 127, 127, 254));
    // 30 is the middle of the bare numbers 10 and 50, although one is in pixels and the other a
    // percentage.
    EXPECT_EQ(width(), 30);
    EXPECT_EQ(styles().position, H5CssPosition::Absolute);
    EXPECT_EQ(styles().visibility, H5CssVisibility::Hidden);
    EXPECT_NEAR(box().getGlobalMatrix().a, -1, 1e-5);
    EXPECT_EQ(styles().transform_origin, (H5CssTransformOrigin{kHalf, px(4)}));
    EXPECT_EQ(styles().background()->position, (H5CssBackgroundPosition{px(4), kHalf}));
    EXPECT_EQ(styles().background()->size, (H5CssBackgroundSize{px(6), px(12)}));
    EXPECT_EQ(styles().text_shadow(), (TextShadow{1, 1, 2, kPurple}));
    EXPECT_EQ(styles().text_stroke(), (TextStroke{2, kPurple}));
    EXPECT_EQ(styles().box_shadow(), (H5CssBoxShadow{true, px(2), px(2), px(4), px(1), kPurple}));
}

TEST_F(Keyframes, TheLonghandsOfAGroupMoveTheirOwnHalf) {
    play(
        "from { background-position-x: 0px; background-position-y: 10px; text-stroke-width: 0;"
        "  text-stroke-color: black }"
        "to { background-position-x: 8px; background-position-y: 30%; text-stroke-width: 4;"
        "  text-stroke-color: white }",
        "k 1s linear");
    advance(0.5f);
    // Here too a pixel value meets a percentage: 20px is the middle of the bare numbers 10 and 30.
    EXPECT_EQ(styles().background()->position,
              (H5CssBackgroundPosition{H5CssLength::px(4), H5CssLength::px(20)}));
    EXPECT_EQ(styles().text_stroke(), (TextStroke{2, WebColor(127, 127, 127, 254)}));
}

TEST_F(Keyframes, EveryLayoutLengthLandsWhereTheDeclarationWould) {
    std::string lengths;
    int pixels = 0;
    // Each property gets a pixel count of its own, so a value written into the wrong field shows
    // up as a difference. position is left out because it takes a keyword.
    for (const AnimatablePropertyEntry& property : animatable_properties()) {
        if (property.effect != StyleChange::Layout || property.name == atoms::kPosition) continue;
        lengths += string_format("%s: %dpx;", property.name.c_str(), ++pixels);
    }
    // Flattens the lengths into one list, so that both ways of setting them compare in one step.
    // It dereferences the border, so it may run only while the element has one.
    const auto describe = [this] {
        const H5CSSStyles& s = styles();
        const H5CssBorder& border = *s.border();
        const LengthEdges borders{border.left.width, border.top.width, border.right.width,
                                  border.bottom.width};
        std::vector<float> values{
            s.width.value,      s.height.value, s.min_width.value, s.max_width.value, s.min_height.value,
            s.max_height.value, width()};
        for (const LengthEdges& edges : {s.offsets, s.margin, s.padding, borders}) {
            values.insert(values.end(),
                          {edges.left.value, edges.top.value, edges.right.value, edges.bottom.value});
        }
        return values;
    };
    show_box("border: 1px solid;" + lengths);
    const std::vector<float> declared = describe();

    play("to {" + lengths + "}", "k 1s forwards");  // without a border record
    // The clip ends here and forwards holds its last keyframe, which must equal the declaration.
    advance(1);
    EXPECT_EQ(describe(), declared);

    // Without the clip the box must be as before: nothing that the animation wrote may stay
    // behind.
    change("a.style.animation = 'none'");
    EXPECT_EQ(width(), 20);
    EXPECT_EQ(box().get_border_widths().left, 0);
}

TEST_F(Keyframes, APercentageBorderWidthGivesNoWidthAtEveryPoint) {
    // The left width halfway and at the end: a percentage moves as "no width" would.
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"from {border-left-width: 4px} to {border-left-width: 50%}", {2, 0}},
        {"from {border-left-width: 50%} to {border-left-width: 4px}", {0, 4}},
        {"to {border-left-width: 50%; border-top-width: 2px}", {0, 0}},
    };
    // The first two cases do not mirror each other. From 4px the middle is 2, but from 50% it is
    // still 0, and the 4 appears only at the end.
    for (const auto& [frames, expected] : cases) {
        show_box("border: 8px solid");
        play(frames, "k 2s linear forwards");
        std::vector<float> widths;
        for (int second = 0; second < 2; ++second) {
            advance(1);
            widths.push_back(box().get_border_widths().left);
        }
        EXPECT_EQ(widths, expected) << frames;
    }
    // Reads what the last case left on the page: the percentage on the left did not keep the top
    // from reaching its 2px.
    EXPECT_EQ(box().get_border_widths().top, 2);
}

TEST_F(Keyframes, DelayIterationsDirectionAndFillDecideTheValue) {
    // The widths at 0.25 s, and then every second.
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"k 1s 1s linear", {20, 125, 20}},
        {"k 1s 1s linear backwards", {100, 125, 20}},
        {"k 1s 1s linear forwards", {20, 125, 200}},
        {"k 1s linear 2 alternate both", {125, 175, 200}},
        {"k 1s linear infinite", {125, 125, 125}},
        {"k 2s -1s linear", {162.5f, 20}},
        {"k 2s steps(2)", {100, 150, 20}},
        {"k 1s linear paused", {20, 20}},
        {"k 1s linear, k 2s linear", {112.5f, 162.5f}},
    };
    // Some cases traced: with a delay of -1s the first reading is 1.25 s into 2 s, so 162.5. With
    // alternate, 1.25 s is a quarter into the reversed second run, so 175. Of two clips on one
    // property the later wins: 0.25 s of 2 s gives 112.5.
    for (const auto& [animation, expected] : cases) {
        play(kGrow, animation);
        std::vector<float> widths;
        while (widths.size() < expected.size()) {
            // The readings fall at 0.25, 1.25 and 2.25 s, away from the ends of the runs. These
            // times are exact in binary, which allows comparing floats for equality.
            advance(widths.empty() ? 0.25f : 1);
            widths.push_back(width());
        }
        EXPECT_EQ(widths, expected) << animation;
    }
}

TEST_F(Keyframes, InnerKeyframesAreSortedAndMissingEndsTakeTheInitialValue) {
    play("75% { opacity: 0.5 } 25% { opacity: 0; font-size: 30px }", "k 8s linear", "opacity: 0.1");
    // The implied ends have opacity 1, not the element's own 0.1. So 1 s, halfway from 1 to the 0
    // at 25%, gives 0.5, and 7 s, halfway from the 0.5 at 75% back to 1, gives 0.75. At 8 s the
    // clip is over and 0.1 returns.
    for (float expected : {0.5f, 0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 0.1f}) {
        advance(1);
        EXPECT_FLOAT_EQ(styles().opacity, expected);
    }
}

TEST_F(Keyframes, OfTwoEqualOffsetsTheFirstEndsAnIntervalAndTheSecondStartsOne) {
    play("50% { opacity: 0.2 } 50% { opacity: 0.8 }", "k 1s linear");
    std::vector<float> opacities;
    for (float seconds : {0.25f, 0.5f}) {
        advance(seconds);
        opacities.push_back(styles().opacity);
    }
    // At 0.25 s the value is halfway from 1 to 0.2, and at 0.75 s halfway from 0.8 to 1.
    EXPECT_EQ(opacities, (std::vector<float>{0.6f, 0.9f}));
}

// A keyframe that counts what sorting costs: every comparison of two offsets and every move of a keyframe.
struct CountedKeyframe {
    // Shared by all keyframes, so it must be reset right before the sort that is measured.
    inline static size_t operations = 0;

    struct Offset {
        float value;
        friend bool operator<(Offset a, Offset b) { return ++operations, a.value < b.value; }
        // Goes through the other operator, so a comparison counts once whichever way round it is
        // written.
        friend bool operator>(Offset a, Offset b) { return b < a; }
    };

    CountedKeyframe(float offset, int order) : offset{offset}, order(order) {}
    // Declaring the moves removes the copies, so a sort cannot copy a keyframe uncounted: it would
    // not compile.
    CountedKeyframe(CountedKeyframe&& other) noexcept : offset(other.offset), order(other.order) {
        ++operations;
    }
    CountedKeyframe& operator=(CountedKeyframe&& other) noexcept {
        ++operations;
        offset = other.offset;
        order = other.order;
        return *this;
    }

    Offset offset;
    int order;
};

TEST(KeyframeOrder, ManyStopsSortInNLogNAndEqualOffsetsKeepTheirOrder) {
    // As a clip adds them: the two ends, then the stops in rule order, which is mostly ascending already.
    for (const bool ascending : {true, false}) {
        constexpr int kStops = 20000;
        std::vector<CountedKeyframe> keyframes;
        keyframes.reserve(kStops + 2);
        // The ends come first and so have the lowest orders. Stops that also lie at offset 0 must
        // end up behind the first one.
        keyframes.emplace_back(0.0f, -2);
        keyframes.emplace_back(1.0f, -1);
        for (int stop = 0; stop < kStops; ++stop) {
            // Runs of ten stops share an offset.
            const int step = ascending ? stop / 10 : (kStops - stop) / 10;
            // The divisor is 2001 and the largest step 2000, so every stop stays below the end at
            // 1.
            keyframes.emplace_back(static_cast<float>(step) / (kStops / 10 + 1), stop);
        }
        CountedKeyframe::operations = 0;
        sort_by_offset(keyframes);

        const double n = static_cast<double>(keyframes.size());
        // For 20002 keyframes the limit is about 1.14 million, while an insertion sort of the
        // descending stops would take some 200 million comparisons.
        EXPECT_LT(static_cast<double>(CountedKeyframe::operations), 4 * n * std::log2(n)) << ascending;
        for (size_t i = 1; i < keyframes.size(); ++i) {
            const CountedKeyframe &before = keyframes[i - 1], &after = keyframes[i];
            ASSERT_TRUE(before.offset.value < after.offset.value ||
                        (before.offset.value == after.offset.value && before.order < after.order))
                << ascending << " at " << i;
        }
    }
}

TEST_F(Keyframes, AnOffsetThatIsNoNumberIsLeftOutAndOneBeyondTheEndsIsKept) {
    // The opacity at 0 s, 0.25 s and after the end.
    const std::pair<const char*, std::vector<float>> cases[] = {
        {"nan%", {1, 0.75f, 1}},
        {"-1e39%", {1, 0.75f, 1}},
        {"1e39%", {1, 0.75f, 1}},
        {"150%", {1, 0.75f, 0.25f}},
    };
    // 1e39 is beyond the range of a float. At 0.25 s the value is halfway from 1 to 0.5.
    // Afterwards the fill holds the last keyframe, which is the implied end or, for 150%, the stop
    // sorted behind it.
    for (const auto& [offset, expected] : cases) {
        play(string_format("50%% { opacity: 0.5 } %s { opacity: 0.25 }", offset), "k 1s linear both");
        std::vector<float> opacities;
        for (float seconds : {0.0f, 0.25f, 1.0f}) {
            advance(seconds);
            opacities.push_back(styles().opacity);
        }
        EXPECT_EQ(opacities, expected) << offset;
    }
}

TEST_F(Keyframes, OnlyOtherNamesRestartTheClipsAndPausingKeepsTheirTime) {
    play(kGrow, "other 1s, k 4s linear");
    advance(1);
    // The names are unchanged, so the clip keeps both its time and its 4 s: one second gives 125
    // here, and the second after the pause 150. A restart would show 100.
    change("a.style.animationDuration = '1s'; a.className = 'restyled'");
    EXPECT_EQ(width(), 125);

    change("a.style.animationPlayState = 'paused'");
    advance(1);
    EXPECT_EQ(width(), 125);
    EXPECT_TRUE(comes_to_rest());

    change("a.style.animationPlayState = 'running'");
    advance(1);
    EXPECT_EQ(width(), 150);
}

TEST_F(Keyframes, AFinishedPageRestsUntilTheNextAnimation) {
    play(kGrow, "k 1s linear");
    EXPECT_FALSE(comes_to_rest());
    advance(1);
    EXPECT_TRUE(comes_to_rest());

    // The added name makes the list a different one, so the finished k starts again, and four
    // steps of 0.125 s bring it halfway.
    change("a.style.animation = 'k 1s linear, other 1s'");
    for (int frame = 0; frame < 4; ++frame) advance(0.125f);
    EXPECT_EQ(width(), 150);
}

TEST_F(Keyframes, AbsurdTimesAndCountsGiveFiniteValues) {
    play("from { opacity: nan; width: 1px; transform: scale(0) } to { opacity: 1; width: 9px }", "none");
    for (const char* settings :
         {"0s 0s 1", "0s 0s infinite", "-1s 0s 3", "1s 0s 0", "1s 0s -7", "1e-40s 0s infinite", "1e39s 0s 0",
          "1e39s -1e39s 2", "nans nans 1", "1s -1e30s 99999999999"}) {
        // Only a change of names starts a clip afresh, so the name is cleared first and set again
        // after the times it has to start with.
        change("a.style.animationName = 'none'");
        change(string_format(
            "[a.style.animationDuration, a.style.animationDelay, a.style.animationIterationCount]"
            "= '%s'.split(' '); a.style.animationName = 'k unknown'",
            settings));
        for (float seconds : {0.0f, 0.5f, 1e9f}) {
            advance(seconds);
            const Matrix2D& matrix = box().getGlobalMatrix();
            // One NaN or infinity spoils the whole sum, so a single check covers all four values.
            EXPECT_TRUE(std::isfinite(styles().opacity + styles().width.value + matrix.a + matrix.tx))
                << settings;
        }
    }
}

TEST_F(Keyframes, OpacityTransformAndColourCostNoAllocationAndNoLayout) {
    play("to { opacity: 0.5; transform: rotate(90deg) }", "k 0.1s infinite alternate");
    run("a.innerHTML = '<text>measured text</text>'; a.firstChild.style.animation = 'k 0.1s infinite';"
        "a.style.transition = 'color 10s'; a.style.color = 'red'");
    // Lets the clips and the transition start, with whatever they allocate for that, before the
    // counting begins.
    host.run_frames(10);

    const WebColor colour = styles().color;
    const auto allocations = count_heap_allocations([this] {
        // These 0.4 s span several runs of 0.1 s, so the step from one run to the next is measured
        // too.
        for (int frame = 0; frame < 20; ++frame) OvUpdateWindow(window().handle, 0.02f);
    });
    // Builds that cannot count give no value and pass. The colour check below shows that the
    // measured frames did move something.
    EXPECT_EQ(allocations.value_or(0), 0u);
    EXPECT_NE(styles().color, colour);

    const float opacity = styles().opacity;
    // Animates without the rest of an update, so the dirty flag is read just as the new values
    // left it.
    document().get_body()->animate(0.03);
    EXPECT_NE(styles().opacity, opacity);
    EXPECT_FALSE(document().get_body()->get_layout()->is_dirty());
}

}  // namespace orvane::test
