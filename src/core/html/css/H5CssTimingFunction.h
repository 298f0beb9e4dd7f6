// Timing functions: they turn the linear progress of an animation or transition into the eased progress.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {

class H5CssTimingFunction {
public:
    enum class StepPosition : uint8_t { JumpNone, JumpStart, JumpEnd, JumpBoth };

    // "ease".
    constexpr H5CssTimingFunction() = default;

    // The x coordinates must lie in [0, 1].
    static constexpr H5CssTimingFunction cubic_bezier(float x1, float y1, float x2, float y2) {
        H5CssTimingFunction function;
        function.x_ = Cubic::through(x1, x2);
        function.y_ = Cubic::through(y1, y2);
        return function;
    }

    // A count below 1 is 1.
    static constexpr H5CssTimingFunction steps(int32_t count, StepPosition position) {
        H5CssTimingFunction function;
        function.steps_ = count < 1 ? 1 : count;
        // A single step cannot rest at both ends.
        const bool impossible = function.steps_ == 1 && position == StepPosition::JumpNone;
        function.position_ = impossible ? StepPosition::JumpEnd : position;
        return function;
    }

    // A keyword, cubic-bezier(...) or steps(...); anything else is "ease". Control points are clamped to
    // [0, 1] on both axes, so no curve overshoots.
    static H5CssTimingFunction from_string(std::string_view text);

    // Tells the timing function among the tokens of a shorthand.
    static bool is_timing_function(std::string_view text);

    // `x` lies in [0, 1].
    float evaluate(float x) const;

    // Where `x` lies between two keyframe offsets; 1 when they are equal.
    static constexpr float segment_progress(float x, float from, float to) {
        return to == from ? 1 : (x - from) / (to - from);
    }

    friend constexpr bool operator==(const H5CssTimingFunction&, const H5CssTimingFunction&) = default;

private:
    // One coordinate of the curve as a*t^3 + b*t^2 + c*t.
    struct Cubic {
        float a;
        float b;
        float c;

        static constexpr Cubic through(float p1, float p2) {
            return {1 - 3 * p2 + 3 * p1, 3 * p2 - 6 * p1, 3 * p1};
        }
        constexpr double at(double t) const { return ((a * t + b) * t + c) * t; }
        constexpr double slope_at(double t) const { return (3.0 * a * t + 2.0 * b) * t + c; }

        friend constexpr bool operator==(const Cubic&, const Cubic&) = default;
    };

    double solve_curve_x(double x) const;
    float evaluate_steps(float x) const;

    Cubic x_ = Cubic::through(0.25f, 0.25f);
    Cubic y_ = Cubic::through(0.1f, 1);
    int32_t steps_ = 0;  // 0 in a curve
    StepPosition position_ = StepPosition::JumpEnd;
};

}  // namespace orvane
