/*
 * Keeps at most one point for each touch id, found by a linear search.
 */
#include "unityplugin/TouchData.h"

#include <algorithm>

#include "common/public/log.h"

namespace orvane::unityPlugin {

void TouchData::UpdateTouchEvent(const TouchPoint& point) {
    // A known id is replaced in place, which keeps its position and works even when the list is
    // full.
    if (const auto known = std::ranges::find(points_, point.id, &TouchPoint::id); known != points_.end()) {
        *known = point;
    } else if (points_.size() < kMaxTouchCount) {
        points_.push_back(point);
    } else {
        log::warning("UpdateTouchEvent over size: TouchData::kMaxTouchCount");
    }
}

void TouchData::RemoveTouch(int32_t id) {
    // Also reached for a touch that was dropped because the list was full.
    if (std::erase_if(points_, [id](const TouchPoint& point) { return point.id == id; }) == 0) {
        log::warning("RemoveTouch not found:%d", id);
    }
}

}  // namespace orvane::unityPlugin
