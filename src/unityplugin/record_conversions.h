// From the engine's value types to those of the C interface.
#pragma once

#include <bit>

#include "core/html/document/paint_types.h"
#include "orvane/draw_records.h"

namespace orvane::unityPlugin {

// Such a rectangle is drawn as nothing.
inline bool has_no_area(const Rect& rect) {
    return rect.width == 0 || rect.height == 0;
}

constexpr OvColor to_host(WebColor color) {
    return {color.red, color.green, color.blue, color.alpha};
}
constexpr OvRect to_host(const Rect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}
constexpr OvMatrix to_host(const Matrix2D& m) {
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}
constexpr OvRadii to_host(const CornerRadii& radii) {
    return std::bit_cast<OvRadii>(radii);
}
constexpr OvBorderEdge to_host(const BorderEdgePaint& edge) {
    return {static_cast<uint32_t>(edge.width), static_cast<uint32_t>(edge.style), to_host(edge.color)};
}
template <class Number>
constexpr OvInsets to_host(const std::array<Number, 4>& sides) {
    return {sides[0], sides[1], sides[2], sides[3]};
}
constexpr OvNineSlice to_host(const NineSlice& cut) {
    return {static_cast<uint32_t>(cut.repeat), static_cast<uint32_t>(cut.model), to_host(cut.slices)};
}

// Hosts expect y to grow upwards in matrices and in some, not all, of the geometry.

constexpr OvMatrix to_host_flipped(const Matrix2D& m) {
    return {m.a, -m.b, -m.c, m.d, m.tx, -m.ty};
}
constexpr OvRect to_host_flipped(const Rect& rect) {
    return {rect.x, -rect.y, rect.width, rect.height};
}
constexpr OvPoint to_host_flipped(Point point) {
    return {point.x, -point.y};
}

}  // namespace orvane::unityPlugin
