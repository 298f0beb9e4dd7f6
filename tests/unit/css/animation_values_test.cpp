// Timing functions, animation lists and progress.
#include <gmock/gmock.h>

#include "core/html/css/H5CssAnimation.h"

namespace orvane {
namespace {

using Timing = H5CssTimingFunction;

TEST(TimingFunction, Evaluates) {
    // At 0.3, steps(4) is in step floor(1.2) = 1. The position then decides the height: end gives
    // 1/4, start 2/4, jump-none 1/3 and jump-both 2/5. One step with jump-none has no interval to
    // divide by and yields 0. A count is cut to a whole number, 2.9 to 2, and -3 acts as a single
    // step. An unknown name gets the ease curve, 0.8024 at the middle.
    const struct {
        const char* text;
        float x, expected;
    } cases[] = {
        {"ease", 0.1f, 0.0948f},
        {"ease", 0.25f, 0.4085f},
        {"ease", 0.75f, 0.9605f},
        {"unknown", 0.5f, 0.8024f},
        {"EASE-IN", 0.5f, 0.3154f},
        {"ease-out", 0.5f, 0.6846f},
        {"ease-in-out", 0.5f, 0.5f},
        {"linear", 0.25f, 0.25f},
        {"cubic-bezier(0.4,0,0.2,1)", 1, 1},
        {"steps(4)", 0.3f, 0.25f},
        {"steps(4, START)", 0.3f, 0.5f},
        {"steps(4, jump-none)", 0.3f, 1 / 3.0f},
        {"steps(4, jump-both)", 0.3f, 0.4f},
        {"steps(41)", 1, 1},
        {"steps(4, start)", 1, 1},
        {"step-start", 0.5f, 1},
        {"step-end", 0.5f, 0},
        {"steps(1, jump-none)", 0.5f, 0},
        {"steps(-3)", 0.9f, 0},
        {"steps(2.9, end)", 0.5f, 0.5f},
    };
    for (const auto& row : cases)
        EXPECT_NEAR(Timing::from_string(row.text).evaluate(row.x), row.expected, 1e-4) << row.text;
    // (0.5 - 0.25) / (0.75 - 0.25) is 0.5. A segment of no length counts as already passed, which
    // avoids 0 / 0.
    EXPECT_EQ(Timing::segment_progress(0.5f, 0.25f, 0.75f), 0.5f);
    EXPECT_EQ(Timing::segment_progress(0.5f, 0.5f, 0.5f), 1);
}

// Thirds make the cubic coefficient 0, and the corners make the curve flat or upright.
TEST(TimingFunction, SolvesEveryCurve) {
    // One coordinate of a cubic curve from 0 to 1, worked out in double to keep rounding out of
    // the reference. The same formula serves x and y.
    const auto bezier = [](double p1, double p2, double t) {
        return static_cast<float>(3 * (1 - t) * t * ((1 - t) * p1 + t * p2) + t * t * t);
    };
    // The cubic coefficient is 1 + 3 * x1 - 3 * x2, so 1/3 with 2/3 leaves 1 + 1 - 2 = 0. With 1
    // and 0 the slope of x is 0 at t = 0.5, where a solver that divides by the slope would go
    // astray.
    const float controls[] = {0, 0.2f, 1 / 3.0f, 2 / 3.0f, 1};
    for (float x1 : controls) {
        for (float x2 : controls) {
            const Timing timing = Timing::cubic_bezier(x1, 0.1f, x2, 0.8f);
            for (int i = 0; i <= 20; ++i) {
                // t is the curve's parameter, not the time: evaluate() gets the x made from t and
                // must return the y that belongs to the same t.
                const double t = i / 20.0;
                ASSERT_NEAR(timing.evaluate(bezier(x1, x2, t)), bezier(0.1, 0.8, t), 1e-3)
                    << x1 << " " << x2 << " " << t;
            }
        }
    }
}

TEST(TimingFunction, ClampsAndRecognises) {
    // The two functions may disagree: steps(2, end, 3) is recognised yet parses to the default,
    // while a bare steps parses to one step and is not recognised. Numbers are held to 0..1, so
    // 1.5 becomes 1 and -0.5 becomes 0; words and nan read as 0.
    const struct {
        const char* text;
        Timing expected;
        bool recognised;
    } cases[] = {
        {"cubic-bezier(50%, 1.5, 0.3, -0.5)", Timing::cubic_bezier(0.5f, 1, 0.3f, 0), true},
        {"cubic-bezier(a, nan, c, d)", Timing::cubic_bezier(0, 0, 0, 0), true},
        {"cubic-bezier(0, 0, 1, 1, 9)", Timing::cubic_bezier(0, 0, 1, 1), false},
        {"cubic-bezier(0.1, 0.2)", {}, false},
        {"Cubic-Bezier(0, 0, 1, 1)", {}, false},
        {"steps(2, end, 3)", {}, true},
        {"steps()", {}, false},
        {"steps", Timing::steps(1, Timing::StepPosition::JumpEnd), false},
    };
    for (const auto& row : cases) {
        EXPECT_TRUE(Timing::from_string(row.text) == row.expected) << row.text;
        EXPECT_EQ(Timing::is_timing_function(row.text), row.recognised) << row.text;
    }
}

// The field may be a member pointer or a lambda; std::invoke takes either.
template <typename Field>
auto column(const H5CssAnimationList& list, Field field) {
    // A member pointer yields a const reference, which a vector can't store, so the type is
    // decayed.
    std::vector<std::decay_t<std::invoke_result_t<Field, const H5CssAnimation&>>> values;
    for (const H5CssAnimation& entry : list) values.push_back(std::invoke(field, entry));
    return values;
}

TEST(AnimationList, ShortListsRepeatTheirLastEntry) {
    using testing::ElementsAre;
    using enum AnimationDirection;
    using enum AnimationFillMode;
    using enum AnimationPlayState;
    // The names set the length, three here, as a comma inside quotes doesn't separate. The
    // durations run out after two and repeat 2s, and the fourth iteration count is dropped.
    // INFINITE becomes -1 and 2.5 becomes 1.
    H5CssAnimationList list = H5CssAnimation::parse_list({
        .names = "a,b \"c, d\"",
        .durations = "500ms, 2s",
        .timing_functions = "linear steps(3, end)",
        .iteration_counts = "INFINITE, 2.5, 3, 9",
        .delays = "-1s 2 1.5S",
        .directions = "reverse, Alternate, 1",
        .play_states = "PAUSED running",
        .fill_modes = "both, forwards, x",
    });
    const Timing steps = Timing::steps(3, Timing::StepPosition::JumpEnd);
    EXPECT_THAT(column(list, &H5CssAnimation::name), ElementsAre("a", "b", "\"c, d\""));
    EXPECT_THAT(column(list, [](auto& entry) { return entry.duration.seconds; }), ElementsAre(0.5f, 2, 2));
    // A delay without a unit, or with an upper-case one, reads as 0.
    EXPECT_THAT(column(list, [](auto& entry) { return entry.delay.seconds; }), ElementsAre(-1, 0, 0));
    EXPECT_THAT(column(list, &H5CssAnimation::timing),
                ElementsAre(Timing::from_string("linear"), steps, steps));
    EXPECT_THAT(column(list, &H5CssAnimation::iteration_count), ElementsAre(-1, 1, 3));
    EXPECT_THAT(column(list, &H5CssAnimation::direction), ElementsAre(Normal, Alternate, Alternate));
    EXPECT_THAT(column(list, &H5CssAnimation::fill_mode), ElementsAre(Both, Forwards, None));
    EXPECT_THAT(column(list, &H5CssAnimation::play_state), ElementsAre(Paused, Running, Running));

    H5CssAnimation::set_play_states(list, "PAUSED, paused");
    EXPECT_THAT(column(list, &H5CssAnimation::play_state), ElementsAre(Running, Paused, Paused));
}

TEST(AnimationList, NamesCompareHoweverTheyAreSeparated) {
    const H5CssAnimationList list = H5CssAnimation::parse_list({.names = "a b"});
    // Comma and space separate equally well, but order and number of names must agree.
    for (const char* names : {"a b", "a, b", "a,b"})
        EXPECT_TRUE(H5CssAnimation::has_names(list, names)) << names;
    for (const char* names : {"a", "b a", "a b c", ""})
        EXPECT_FALSE(H5CssAnimation::has_names(list, names)) << names;
}

TEST(AnimationList, Progress) {
    using enum AnimationDirection;
    // The delay is 1 in these rows. Endless at 101.5: 100.5 / 2 = 50.25, thus iteration 50 at
    // 0.25. Alternate at 3.5: 2.5 / 2 = 1.25, and the odd iteration runs backwards, giving 1 -
    // 0.25 = 0.75.
    const struct {
        float duration;
        int32_t count;
        AnimationDirection direction;
        float t, progress;
        uint32_t iteration;
        bool finished;
    } cases[] = {
        {2, 3, Normal, 0.5f, 0, 0, false}, {2, 3, Normal, 2, 0.5f, 0, false},
        {2, 3, Normal, 3, 0, 1, false},    {2, 3, Normal, 7, 1, 3, true},
        {2, 3, Alternate, 3, 1, 1, false}, {2, 3, Alternate, 3.5f, 0.75f, 1, false},
        {2, 2, Alternate, 5, 1, 2, true},  {2, 0, Normal, 1, 1, 0, true},
        {0, 1, Normal, 1, 0, 0, true},     {2, -1, Normal, 101.5f, 0.25f, 50, false},
    };
    for (const auto& row : cases) {
        // The index comes out right because row is a reference into cases, not a copy.
        SCOPED_TRACE(&row - cases);
        const H5CssAnimation animation{.duration = {row.duration},
                                       .delay = {1},
                                       .iteration_count = row.count,
                                       .direction = row.direction};
        EXPECT_EQ(animation.progress(row.t), row.progress);
        EXPECT_EQ(animation.iteration(row.t), row.iteration);
        EXPECT_EQ(animation.has_finished(row.t), row.finished);
    }
}

}  // namespace
}  // namespace orvane
