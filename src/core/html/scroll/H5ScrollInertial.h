// The two ways in which a scroll container estimates the speed of a drag and slows the fling that follows.
// Velocities are pixels a second, positive when the pointer moved right or down.
#pragma once

#include <vector>

#include "common/public/geometry.h"

namespace orvane {

class H5ScrollInertial {
public:
    virtual ~H5ScrollInertial() = default;

    // Both give the new velocity. `dt` is the frame's time in seconds, and never 0.
    virtual Point on_drag(Point velocity, Point step, float dt) = 0;
    virtual Point decay(Point velocity, float dt) const = 0;
};

// Exponential smoothing, and exponential decay.
class H5ScrollInertialVersion1 final : public H5ScrollInertial {
public:
    // The share of the velocity that is left after a second.
    explicit H5ScrollInertialVersion1(float deceleration_rate) : deceleration_rate_(deceleration_rate) {}

    Point on_drag(Point velocity, Point step, float dt) override;
    Point decay(Point velocity, float dt) const override;

private:
    float deceleration_rate_;
};

// The average over the last tenth of a second, and friction plus a constant drag.
class H5ScrollInertialVersion2 final : public H5ScrollInertial {
public:
    // The drag is in pixels per second squared; the friction is a share of the velocity per second.
    H5ScrollInertialVersion2(float static_velocity_drag, float friction_coefficient)
        : static_velocity_drag_(static_velocity_drag), friction_coefficient_(friction_coefficient) {}

    Point on_drag(Point velocity, Point step, float dt) override;
    Point decay(Point velocity, float dt) const override;

private:
    struct Sample {
        double time;  // of the monotonic clock, in seconds
        Point step;
    };

    float static_velocity_drag_;
    float friction_coefficient_;
    std::vector<Sample> samples_;  // oldest first
};

}  // namespace orvane
