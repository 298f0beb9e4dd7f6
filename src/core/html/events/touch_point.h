// One finger on the screen, as the host last reported it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane {

// Hosts give it by number. Any other value counts as Stationary.
enum class TouchPhase : int32_t { Began, Moved, Stationary, Ended, Cancelled };

inline constexpr size_t kMaxTouchCount = 10;

struct TouchPoint {
    int32_t id = 0;
    float x = 0;
    float y = 0;
    TouchPhase phase = TouchPhase::Began;

    bool is_lifted() const { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }
};

}  // namespace orvane
