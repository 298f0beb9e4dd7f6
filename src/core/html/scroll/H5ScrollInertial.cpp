/*
 * Turns the steps of a drag into a velocity, and shrinks that velocity in each step of a fling.
 * H5Scroll passes the last velocity back in and stores the result. The first version needs no
 * other state, while the second ignores the velocity passed to on_drag and averages its own
 * samples, which outlast a drag until a later one drops them for their age.
 */
#include "core/html/scroll/H5ScrollInertial.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"

namespace orvane {
namespace {

constexpr float kSmoothingPerSecond = 10;
constexpr double kSampleLifetime = 0.1f;  // seconds

}  // namespace

Point H5ScrollInertialVersion1::on_drag(Point velocity, Point step, float dt) {
    // The weight has no limit: a frame longer than a tenth of a second overshoots.
    const auto blend = [dt](float old, float moved) {
        return old + (moved / dt - old) * (kSmoothingPerSecond * dt);
    };
    return {blend(velocity.x, step.x), blend(velocity.y, step.y)};
}

Point H5ScrollInertialVersion1::decay(Point velocity, float dt) const {
    const float factor = std::pow(deceleration_rate_, dt);
    return {velocity.x * factor, velocity.y * factor};
}

Point H5ScrollInertialVersion2::on_drag(Point, Point step, float) {
    const double now = get_time_seconds();
    samples_.push_back({now, step});
    std::erase_if(samples_, [now](const Sample& sample) { return now - sample.time > kSampleLifetime; });

    // The sample just added has age 0 and is never erased, so front() exists; when it is alone,
    // the velocity is zero.
    const double elapsed = now - samples_.front().time;
    if (!(elapsed > 0)) return {};
    PointOf<double> sum;
    for (const Sample& sample : samples_) sum = {sum.x + sample.step.x, sum.y + sample.step.y};
    return {static_cast<float>(sum.x / elapsed), static_cast<float>(sum.y / elapsed)};
}

Point H5ScrollInertialVersion2::decay(Point velocity, float dt) const {
    // Slowing down never turns the movement round.
    const auto slow = [&](float speed) {
        const float drag = speed > 0 ? static_velocity_drag_ : -static_velocity_drag_;
        // Both terms carry the sign of the speed: with drag 50, friction 2 and dt 0.1, 100 becomes
        // 75 and -100 becomes -75.
        const float slower = speed - (speed * friction_coefficient_ * dt + drag * dt);
        return speed > 0 ? std::max(slower, 0.0f) : std::min(slower, 0.0f);
    };
    return {slow(velocity.x), slow(velocity.y)};
}

}  // namespace orvane
