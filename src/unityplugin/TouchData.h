// The touches that are down in one window. The host reports them one by one; the page wants all at once.
#pragma once

#include <span>
#include <vector>

#include "core/html/events/touch_point.h"

namespace orvane::unityPlugin {

class TouchData {
public:
    // In the order in which they began.
    std::span<const TouchPoint> points() const { return points_; }

    // Replaces the point with that id, or adds it. One beyond kMaxTouchCount is dropped with a warning.
    void UpdateTouchEvent(const TouchPoint& point);
    void RemoveTouch(int32_t id);

private:
    std::vector<TouchPoint> points_;
};

}  // namespace orvane::unityPlugin
