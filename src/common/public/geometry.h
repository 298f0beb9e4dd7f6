// The engine's 2-D value types: points, sizes, rectangles, box edges and the affine matrix.
#pragma once

#include <cfloat>
#include <cstdint>

namespace orvane {

template <typename T>
struct PointOf {
    T x{};
    T y{};

    friend constexpr bool operator==(const PointOf&, const PointOf&) = default;
    friend constexpr PointOf operator+(PointOf a, PointOf b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr PointOf operator-(PointOf a, PointOf b) { return {a.x - b.x, a.y - b.y}; }
};

template <typename T>
struct SizeOf {
    T width{};
    T height{};

    friend constexpr bool operator==(const SizeOf&, const SizeOf&) = default;
};

template <typename T>
struct RectOf {
    T x{};
    T y{};
    T width{};
    T height{};

    constexpr T right() const { return x + width; }
    constexpr T bottom() const { return y + height; }
    constexpr PointOf<T> origin() const { return {x, y}; }
    constexpr SizeOf<T> size() const { return {width, height}; }

    // True only when both extents are 0: a line still has a place.
    constexpr bool is_zero_sized() const { return width == 0 && height == 0; }

    // The edges count as inside.
    constexpr bool contains(PointOf<T> p) const {
        return p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom();
    }

    friend constexpr bool operator==(const RectOf&, const RectOf&) = default;
};

// One value for each side of a box: margins, paddings, border widths.
template <typename T>
struct EdgesOf {
    T left{};
    T top{};
    T right{};
    T bottom{};

    constexpr T horizontal() const { return left + right; }
    constexpr T vertical() const { return top + bottom; }

    friend constexpr bool operator==(const EdgesOf&, const EdgesOf&) = default;
};

using Point = PointOf<float>;
using Size = SizeOf<float>;
using Rect = RectOf<float>;
using Edges = EdgesOf<float>;
using IntPoint = PointOf<int32_t>;
using IntSize = SizeOf<int32_t>;
using IntRect = RectOf<int32_t>;

// The smallest rectangle that holds both.
constexpr Rect united(const Rect& one, const Rect& other) {
    const float x = one.x < other.x ? one.x : other.x;
    const float y = one.y < other.y ? one.y : other.y;
    const float right = one.right() > other.right() ? one.right() : other.right();
    const float bottom = one.bottom() > other.bottom() ? one.bottom() : other.bottom();
    return {x, y, right - x, bottom - y};
}

// An affine matrix that maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty). The default is the identity.
struct Matrix2D {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;
    // Whole turns of the rotations composed into the matrix; they keep a rotation by 360 degrees apart
    // from no rotation.
    int32_t turns = 0;

    static constexpr Matrix2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Matrix2D scaling(float x, float y) { return {x, 0, 0, y, 0, 0}; }

    // `m * n` applies n to a point first, then m.
    friend constexpr Matrix2D operator*(const Matrix2D& m, const Matrix2D& n) {
        return {m.a * n.a + m.c * n.b,
                m.b * n.a + m.d * n.b,
                m.a * n.c + m.c * n.d,
                m.b * n.c + m.d * n.d,
                m.a * n.tx + m.c * n.ty + m.tx,
                m.b * n.tx + m.d * n.ty + m.ty,
                static_cast<int32_t>(int64_t{m.turns} + n.turns)};
    }

    constexpr Matrix2D& multiply(const Matrix2D& n) { return *this = *this * n; }

    // Moves and scales each axis, by any amount above 0, without turning or mirroring.
    constexpr bool only_scales() const { return b == 0 && c == 0 && a > 0 && d > 0; }

    // The same as `translation(x, y) * *this`, without the products by 1 and 0.
    constexpr Matrix2D moved(float x, float y) const { return {a, b, c, d, tx + x, ty + y, turns}; }

    // The same as `*this * translation(offset)`.
    constexpr Matrix2D translated(Point offset) const {
        const Point origin = map(offset);
        return {a, b, c, d, origin.x, origin.y, turns};
    }

    constexpr Point map(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // For a movement: without the translation.
    constexpr Point map_vector(Point v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    // The smallest axis-aligned rectangle that holds the mapped corners of `rect`.
    constexpr Rect map_bounds(const Rect& rect) const {
        Point low = map(rect.origin());
        Point high = low;
        const Point corners[] = {
            {rect.right(), rect.y}, {rect.x, rect.bottom()}, {rect.right(), rect.bottom()}};
        for (Point corner : corners) {
            const Point p = map(corner);
            low = {p.x < low.x ? p.x : low.x, p.y < low.y ? p.y : low.y};
            high = {p.x > high.x ? p.x : high.x, p.y > high.y ? p.y : high.y};
        }
        return {low.x, low.y, high.x - low.x, high.y - low.y};
    }

    constexpr float determinant() const { return a * d - b * c; }

    // All zero when the matrix cannot be inverted, so that every point then maps to the origin.
    constexpr Matrix2D inverse() const {
        const float det = determinant();
        if (!(det >= FLT_EPSILON || det <= -FLT_EPSILON)) return {0, 0, 0, 0, 0, 0};
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det,
                turns};
    }

    // True when the turns agree and every entry differs by less than FLT_EPSILON.
    constexpr bool nearly_equals(const Matrix2D& other) const {
        const auto close = [](double x, double y) { return x - y < FLT_EPSILON && y - x < FLT_EPSILON; };
        return turns == other.turns && close(a, other.a) && close(b, other.b) && close(c, other.c) &&
               close(d, other.d) && close(tx, other.tx) && close(ty, other.ty);
    }

    friend constexpr bool operator==(const Matrix2D&, const Matrix2D&) = default;
};

}  // namespace orvane
