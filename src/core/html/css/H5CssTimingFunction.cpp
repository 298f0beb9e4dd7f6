/*
 * Reads timing functions from text and evaluates them. The parser and is_timing_function recognise
 * the same prefixes and keywords, but the parser falls back to "ease" where the test answers
 * false. Evaluation takes one of two paths: a step function is computed directly, while a curve is
 * first solved for the parameter t that gives x, and t is then put into the y cubic.
 */
#include "core/html/css/H5CssTimingFunction.h"

#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

using StepPosition = H5CssTimingFunction::StepPosition;

struct TimingKeyword {
    std::string_view name;
    H5CssTimingFunction function;
};

constexpr TimingKeyword kTimingKeywords[] = {
    {"linear", H5CssTimingFunction::cubic_bezier(0, 0, 1, 1)},
    {"ease", H5CssTimingFunction()},
    {"ease-in", H5CssTimingFunction::cubic_bezier(0.42f, 0, 1, 1)},
    {"ease-out", H5CssTimingFunction::cubic_bezier(0, 0, 0.58f, 1)},
    {"ease-in-out", H5CssTimingFunction::cubic_bezier(0.42f, 0, 0.58f, 1)},
    {"step-start", H5CssTimingFunction::steps(1, StepPosition::JumpStart)},
    {"step-end", H5CssTimingFunction::steps(1, StepPosition::JumpEnd)},
};

// The whole text has to match. The result points into the static table, and is null for an unknown
// name.
const H5CssTimingFunction* find_timing_keyword(std::string_view text) {
    for (const TimingKeyword& keyword : kTimingKeywords) {
        if (equals_ignore_case(text, keyword.name)) return &keyword.function;
    }
    return nullptr;
}

StepPosition parse_step_position(std::string_view word) {
    if (equals_ignore_case(word, "start") || equals_ignore_case(word, "jump-start"))
        return StepPosition::JumpStart;
    if (equals_ignore_case(word, "jump-both")) return StepPosition::JumpBoth;
    if (equals_ignore_case(word, "jump-none")) return StepPosition::JumpNone;
    // "end", "jump-end", the empty word of a one-argument steps() and unknown words all arrive
    // here.
    return StepPosition::JumpEnd;
}

// Keeping the x coordinates within [0, 1] is what makes x(t) rise steadily, and solve_curve_x
// depends on that.
float parse_control_coordinate(std::string_view text) {
    const float value = parse_float_or_percent(text);
    return value > 0 ? std::min(value, 1.0f) : 0;  // also 0 for "nan"
}

}  // namespace

H5CssTimingFunction H5CssTimingFunction::from_string(std::string_view text) {
    if (text.starts_with("cubic-bezier")) {
        const css_text::Tokens points = css_text::function_arguments(text);
        if (points.size() < 4) return {};
        return cubic_bezier(parse_control_coordinate(points[0]), parse_control_coordinate(points[1]),
                            parse_control_coordinate(points[2]), parse_control_coordinate(points[3]));
    }
    if (text.starts_with("steps")) {
        const css_text::Tokens arguments = css_text::function_arguments(text);
        if (arguments.empty() || arguments.size() > 2) return {};
        return steps(parse_int(arguments[0]), parse_step_position(arguments.size() == 2 ? arguments[1] : ""));
    }
    const H5CssTimingFunction* keyword = find_timing_keyword(text);
    return keyword ? *keyword : H5CssTimingFunction();
}

bool H5CssTimingFunction::is_timing_function(std::string_view text) {
    if (text.starts_with("cubic-bezier")) return css_text::function_arguments(text).size() == 4;
    if (text.starts_with("steps")) {
        // Without an opening bracket the inner find gives npos, and the search for ")" from there
        // fails too, so a bare "steps" is refused.
        return text.find(')', text.find('(')) != text.npos && !css_text::function_arguments(text).empty();
    }
    return find_timing_keyword(text) != nullptr;
}

float H5CssTimingFunction::evaluate(float x) const {
    // Comes before the tests of the ends, because a function that jumps at the start is already
    // above 0 at x = 0: four such steps give 0.25 there.
    if (steps_ > 0) return evaluate_steps(x);
    // The ends are exact, whatever rounding did to the coefficients.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // When both cubics are equal, as in "linear", y(t) is x(t) and nothing needs to be solved.
    if (x_ == y_) return x;
    return static_cast<float>(std::clamp(y_.at(solve_curve_x(x)), 0.0, 1.0));
}

// x(t) never falls on [0, 1], so the root can be kept between two bounds: Newton's step is taken while it
// stays inside them, and the midpoint where the curve is too flat for that.
double H5CssTimingFunction::solve_curve_x(double x) const {
    constexpr int kMaxIterations = 40;
    constexpr double kTolerance = 1e-9;
    double low = 0;
    double high = 1;
    double t = x;
    for (int i = 0; i < kMaxIterations; ++i) {
        const double error = x_.at(t) - x;
        // The tolerance applies to the distance in x, not to t.
        if (std::abs(error) < kTolerance) break;
        (error < 0 ? low : high) = t;
        const double slope = x_.slope_at(t);
        // A slope that is not positive yields `low`, which fails the strict comparison below and
        // so selects the midpoint.
        const double next = slope > 0 ? t - error / slope : low;
        t = next > low && next < high ? next : (low + high) / 2;
    }
    return t;
}

// Four steps with JumpEnd make 4 jumps, so x = 0.5 gives 2/4. With JumpNone they make 3 jumps and
// the result is 2/3. `jumps` cannot be 0, because steps() turns a single step with JumpNone into
// JumpEnd.
float H5CssTimingFunction::evaluate_steps(float x) const {
    const float count = static_cast<float>(steps_);
    const bool jumps_at_start = position_ == StepPosition::JumpStart || position_ == StepPosition::JumpBoth;
    const bool jumps_at_end = position_ == StepPosition::JumpEnd || position_ == StepPosition::JumpBoth;
    const float jumps = count - 1 + jumps_at_start + jumps_at_end;
    // At x = 1 the quotient can exceed 1, as 5/4 does for four steps with JumpStart, hence the
    // limit.
    return std::min(1.0f, (std::trunc(x * count) + jumps_at_start) / jumps);
}

}  // namespace orvane
