// Lets one routine serve both directions of a scroll container.
#pragma once

#include <cstdint>

#include "common/public/geometry.h"

namespace orvane {

enum class Axis : uint8_t { X, Y };

inline constexpr Axis kAxes[] = {Axis::X, Axis::Y};

constexpr Axis other_axis(Axis axis) {
    return axis == Axis::X ? Axis::Y : Axis::X;
}

template <typename T>
struct PerAxis {
    T x{};
    T y{};

    constexpr T& operator[](Axis axis) { return axis == Axis::X ? x : y; }
    constexpr const T& operator[](Axis axis) const { return axis == Axis::X ? x : y; }
};

constexpr float along(Axis axis, Point point) {
    return axis == Axis::X ? point.x : point.y;
}
constexpr float along(Axis axis, Size size) {
    return axis == Axis::X ? size.width : size.height;
}
// The left or top edge, and the right or bottom one.
constexpr float leading(Axis axis, const Edges& edges) {
    return axis == Axis::X ? edges.left : edges.top;
}
constexpr float trailing(Axis axis, const Edges& edges) {
    return axis == Axis::X ? edges.right : edges.bottom;
}

// Where a container stands along one axis.
struct ScrollPosition {
    float offset = 0;  // positive shows content further right or down
    float content_size = 0;
    float view_size = 0;
    bool scrolls = false;   // the children reach further than the content box
    bool reversed = false;  // it scrolls, and the content grows towards negative offsets
};

}  // namespace orvane
