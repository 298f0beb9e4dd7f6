/*
 * Renders the calls of a frame in software, straight into the pixels of the target.
 * VectorRaster::draw takes the calls in order, run splits each into fans and strips, and triangle
 * finds the pixels they cover and hands them to a callback. That callback either counts windings
 * in stencil_ or shades: paint_at gives a premultiplied colour, which is faded and then blended
 * with the pixel already there, so the order of calls matters. Fills share stencil_ and rely on
 * finding it zero, which their own last pass restores wherever its strip reaches.
 */
#include "VectorRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

namespace host {
namespace {

using Pixel = std::function<void(int x, int y, float u, float v, bool clockwise)>;

// Twice the signed area of the triangle a, b, p. With y growing downwards it is positive when the
// three run clockwise on the screen: (0, 0), (10, 0), (0, 10) gives 100.
float edge(float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

// A shared edge runs the other way in its neighbour, so exactly one of the two takes the pixels on it.
bool owns_edge(const OvVectorVertex& from, const OvVectorVertex& to) {
    // In a clockwise triangle an edge going up is on the left, and a level one going right is on
    // top. Reversing an edge flips both signs, so a seam is neither blended twice nor left open.
    const float dy = to.y - from.y, dx = to.x - from.x;
    return dy < 0 || (dy == 0 && dx > 0);
}

Rgba unpack(uint32_t argb) {
    return {float(argb >> 16 & 0xFF) / 255, float(argb >> 8 & 0xFF) / 255, float(argb & 0xFF) / 255,
            float(argb >> 24) / 255};
}

uint32_t pack(const Rgba& c) {
    // std::clamp lets a NaN through and std::lround has no useful answer for it, so it becomes 0
    // first. The clamp also catches blends that add up to more than 1.
    const auto byte = [](float value) {
        return static_cast<uint32_t>(
            std::lround(std::clamp(std::isnan(value) ? 0.0f : value, 0.0f, 1.0f) * 255));
    };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Scaling all four channels is how a premultiplied colour fades: opaque red times 0.5 is
// half-transparent red.
Rgba operator*(const Rgba& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a * k};
}

Rgba operator*(const Rgba& c, const Rgba& k) {
    return {c.r * k.r, c.g * k.g, c.b * k.b, c.a * k.a};
}

Rgba mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Rgba rgba_of(const float (&c)[4]) {
    return {c[0], c[1], c[2], c[3]};
}

// (a, b, 0, 0, c, d, 0, 0, e, f, ...) applied to a point.
void transform(const float (&m)[16], float x, float y, float& out_x, float& out_y) {
    out_x = m[0] * x + m[4] * y + m[8];
    out_y = m[1] * x + m[5] * y + m[9];
}

// The distance to the outline, negative inside. The point is measured from the centre, so `width`
// and `height` are half sizes. For 10 by 10 with radius 2, the point (11, 12) has dx 3 and dy 4,
// which gives 5 - 2 = 3.
float rounded_rect_distance(float x, float y, float width, float height, float radius) {
    const float dx = std::abs(x) - (width - radius), dy = std::abs(y) - (height - radius);
    return std::min(std::max(dx, dy), 0.0f) + std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) - radius;
}

// The position along a gradient, from 0 at the first stop's end to 1 at the last's; NaN where it shows
// nothing.
float gradient_position(const OvVectorUniforms& u, float x, float y) {
    // Linear and radial gradients start at (g[0], g[1]) and end at (g[3], g[4]), with the radii in
    // g[2] and g[5]. A conic one has its centre first and its starting angle in g[2].
    const float* g = u.gradient_values;
    switch (u.gradient_kind) {
        case OV_GRADIENT_LINEAR: {
            // `length` is already squared, so the division gives the projection as a fraction of
            // the line. A line without length shows nothing.
            const float dx = g[3] - g[0], dy = g[4] - g[1], length = dx * dx + dy * dy;
            return length > 0 ? ((x - g[0]) * dx + (y - g[1]) * dy) / length : NAN;
        }
        case OV_GRADIENT_RADIAL: {
            // The largest s whose circle, between the two given ones, passes through the point.
            const float cx = g[3] - g[0], cy = g[4] - g[1], dr = g[5] - g[2];
            const float px = x - g[0], py = y - g[1];
            // The circle at s has its centre at s * (cx, cy) and the radius g[2] + s * dr; putting
            // the point on it gives a * s² - 2 * b * s + c = 0. For radii 0 to 10 around one
            // centre and a point 5 away, a = -100, b = 0 and c = 25: the roots are -0.5, refused
            // for its negative radius, and 0.5.
            const float a = cx * cx + cy * cy - dr * dr, b = px * cx + py * cy + g[2] * dr,
                        c = px * px + py * py - g[2] * g[2];
            // Without the square term the equation is linear, and dividing by `a` would blow up. A
            // NaN from b = 0 fails the radius test below and stays NaN.
            if (std::abs(a) < 1e-6f) {
                const float s = b != 0 ? c / (2 * b) : NAN;
                return g[2] + s * dr >= 0 ? s : NAN;
            }
            const float discriminant = b * b - a * c;
            if (discriminant < 0) return NAN;
            const float root = std::sqrt(discriminant);
            for (const float s : {(b + root) / a, (b - root) / a}) {
                if (g[2] + s * dr >= 0) return s;
            }
            return NAN;
        }
        case OV_GRADIENT_CONIC: {
            constexpr float kTurn = 2 * std::numbers::pi_v<float>;
            const float angle = std::atan2(y - g[1], x - g[0]) - g[2];
            // std::fmod keeps the sign of the angle, so a negative remainder is moved up by one
            // turn: -0.25 becomes 0.75.
            const float turns = std::fmod(angle, kTurn) / kTurn;
            return turns < 0 ? turns + 1 : turns;
        }
        default: return NAN;
    }
}

Rgba gradient_color(const OvVectorUniforms& u, float t) {
    if (std::isnan(t)) return {};
    // The stops in order of their offsets; equal offsets keep the order of their adding.
    int order[OV_MAX_GRADIENT_STOPS];
    // The clamp keeps the writes within `order`. At least one stop is required, as order[0] is
    // read below; paint_at calls this only when stop_count is above 0.
    const int count = std::clamp(u.stop_count, 0, int{OV_MAX_GRADIENT_STOPS});
    for (int i = 0; i < count; ++i) order[i] = i;
    std::stable_sort(order, order + count,
                     [&](int a, int b) { return u.stop_offsets[a] < u.stop_offsets[b]; });
    // Takes a place in the sorted order, not a stop's own index. Colours are premultiplied before
    // they are mixed, so a fully transparent stop adds no tint of its own; gradient_pixel in
    // Texture.cpp mixes first.
    const auto color = [&](int stop) {
        const float* c = u.stop_colors[order[stop]];
        return Rgba{c[0] * c[3], c[1] * c[3], c[2] * c[3], c[3]};
    };
    if (t <= u.stop_offsets[order[0]]) return color(0);
    for (int i = 1; i < count; ++i) {
        const float from = u.stop_offsets[order[i - 1]], to = u.stop_offsets[order[i]];
        // With offsets 0, 0.5, 0.5 and 1, t = 0.5 still takes the second stop, while t = 0.6 lies
        // a fifth of the way from the third to the fourth.
        if (t <= to) return to > from ? mix(color(i - 1), color(i), (t - from) / (to - from)) : color(i);
    }
    return color(count - 1);
}

// The factor for one channel, where 0 to 2 are red, green and blue and 3 is alpha. An unknown code
// counts as 0 and drops its term.
float factor(int32_t code, const Rgba& source, const Rgba& destination, int channel) {
    const float s = channel == 0 ? source.r : channel == 1 ? source.g : channel == 2 ? source.b : source.a;
    const float d = channel == 0   ? destination.r
                    : channel == 1 ? destination.g
                    : channel == 2 ? destination.b
                                   : destination.a;
    switch (code) {
        case OV_BLEND_ZERO: return 0;
        case OV_BLEND_ONE: return 1;
        case OV_BLEND_DST_COLOR: return d;
        case OV_BLEND_SRC_COLOR: return s;
        case OV_BLEND_ONE_MINUS_DST_COLOR: return 1 - d;
        case OV_BLEND_SRC_ALPHA: return source.a;
        case OV_BLEND_ONE_MINUS_SRC_COLOR: return 1 - s;
        case OV_BLEND_DST_ALPHA: return destination.a;
        case OV_BLEND_ONE_MINUS_DST_ALPHA: return 1 - destination.a;
        case OV_BLEND_SRC_ALPHA_SATURATE: return channel == 3 ? 1 : std::min(source.a, 1 - destination.a);
        case OV_BLEND_ONE_MINUS_SRC_ALPHA: return 1 - source.a;
        default: return 0;
    }
}

}  // namespace

Rgba sample(const Texture& texture, float u, float v) {
    const int width = texture.width(), height = texture.height();
    // A NaN would pass through the clamps below, and converting it to an int is undefined.
    if (width <= 0 || height <= 0 || std::isnan(u) || std::isnan(v)) return {};
    // The bytes are read directly, so Cairo must first finish any drawing it still holds back.
    cairo_surface_flush(texture.surface());
    const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(texture.surface()));
    // Pixel centres lie at halves: with a width of 4, u = 0.5 gives 1.5, an even mix of pixels 1
    // and 2. The clamp makes the outer half pixel repeat the edge.
    const float x = std::clamp(u * width - 0.5f, 0.0f, float(width - 1));
    const float y = std::clamp(v * height - 0.5f, 0.0f, float(height - 1));
    const int x0 = int(x), y0 = int(y), x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float fx = x - x0, fy = y - y0;
    const auto at = [&](int px, int py) { return unpack(pixels[size_t(py) * width + px]); };
    return mix(mix(at(x0, y0), at(x1, y0), fx), mix(at(x0, y1), at(x1, y1), fx), fy);
}

// The target is held by reference and must outlive this object. Its size is read once, here, and
// the stencil starts at zero.
VectorRaster::VectorRaster(Texture& target, std::function<const Texture*(int32_t)> find_texture,
                           std::function<float(float, float)> text_alpha)
    : target_(target),
      find_texture_(std::move(find_texture)),
      text_alpha_(std::move(text_alpha)),
      width_(target.width()),
      height_(target.height()),
      stencil_(size_t(width_) * height_) {}

void VectorRaster::draw(const OvVectorBackend& frame) {
    // The calls write to the pixels behind Cairo's back: the flush must come before the first
    // access and the dirty mark after the last.
    cairo_surface_flush(target_.surface());
    for (const OvVectorCall& call : std::span(frame.calls, size_t(std::max(0, frame.call_count))))
        run(frame, call);
    cairo_surface_mark_dirty(target_.surface());
}

void VectorRaster::triangle(const OvVectorVertex& a, const OvVectorVertex& b, const OvVectorVertex& c,
                            const Pixel& pixel) {
    const float area = edge(a.x, a.y, b.x, b.y, c.x, c.y);
    // Corners that are not finite, or that lie on one line, cover nothing; a zero area would also
    // be the divisor below.
    if (!std::isfinite(area) || area == 0) return;
    const bool clockwise = area > 0;
    // Swapping two corners makes the triangle clockwise, so that inside means positive for all
    // three edges. The callback still learns the original direction.
    const OvVectorVertex& second = clockwise ? b : c;
    const OvVectorVertex& third = clockwise ? c : b;
    const float span = std::abs(area);
    // Clamped while still floats: a vertex far outside would not fit an int.
    const auto column = [&](float x) { return int(std::clamp(x, -1.0f, float(width_))); };
    const auto row = [&](float y) { return int(std::clamp(y, -1.0f, float(height_))); };
    // The box is cut to the target, which keeps every x and y given to the callback within the
    // pixels and the stencil. A triangle wholly to the right gets left = width_ and right = width_
    // - 1, so the loop does not run.
    const int left = std::max(0, column(std::floor(std::min({a.x, b.x, c.x}))));
    const int top = std::max(0, row(std::floor(std::min({a.y, b.y, c.y}))));
    const int right = std::min(width_ - 1, column(std::ceil(std::max({a.x, b.x, c.x}))));
    const int bottom = std::min(height_ - 1, row(std::ceil(std::max({a.y, b.y, c.y}))));
    const bool own[3] = {owns_edge(second, third), owns_edge(third, a), owns_edge(a, second)};
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // Each value belongs to the corner opposite its edge: w[0] to `a`, w[1] to `second`,
            // w[2] to `third`. Together they make up `span`, so dividing by it turns them into
            // weights.
            const float w[3] = {edge(second.x, second.y, third.x, third.y, px, py),
                                edge(third.x, third.y, a.x, a.y, px, py),
                                edge(a.x, a.y, second.x, second.y, px, py)};
            bool inside = true;
            for (int i = 0; i < 3; ++i) inside &= w[i] > 0 || (w[i] == 0 && own[i]);
            if (!inside) continue;
            const float u = (w[0] * a.u + w[1] * second.u + w[2] * third.u) / span;
            const float v = (w[0] * a.v + w[1] * second.v + w[2] * third.v) / span;
            pixel(x, y, u, v, clockwise);
        }
    }
}

// Every triangle hangs on the first vertex, so 5 vertices make 3. In a shape that is not convex
// some overlap or turn the other way, which the winding count in run puts right.
void VectorRaster::fan(const OvVectorVertex* vertices, int32_t count, const Pixel& pixel) {
    for (int32_t i = 1; i + 1 < count; ++i) triangle(vertices[0], vertices[i], vertices[i + 1], pixel);
}

// Each vertex from the third on makes a triangle with the two before it. Their direction
// alternates, so callbacks for strips ignore `clockwise`.
void VectorRaster::strip(const OvVectorVertex* vertices, int32_t count, const Pixel& pixel) {
    for (int32_t i = 0; i + 2 < count; ++i) triangle(vertices[i], vertices[i + 1], vertices[i + 2], pixel);
}

void VectorRaster::run(const OvVectorBackend& frame, const OvVectorCall& call) {
    const auto uniforms_at = [&](int32_t offset) -> const OvVectorUniforms& {
        return *reinterpret_cast<const OvVectorUniforms*>(frame.uniforms + offset);
    };
    const OvVectorVertex* vertices = frame.vertices;
    const std::span paths(frame.paths + call.path_first, size_t(std::max(0, call.path_count)));
    // A fill has two blocks of uniforms in a row, and its paint is the second. Other kinds have
    // theirs at the offset itself.
    const OvVectorUniforms& paint = uniforms_at(
        call.kind == OV_VECTOR_FILL ? call.uniform_offset + frame.uniform_stride : call.uniform_offset);

    // The paint, faded by the anti-aliasing ramp across strokes and fringes and by the scissor.
    const auto shade = [&](int x, int y, float u, float v) {
        const float px = x + 0.5f, py = y + 0.5f;
        float sx, sy;
        transform(paint.scissor_matrix, px, py, sx, sy);
        // The extents are half sizes in the scissor's own space. At a scale of 1 the factor is 1
        // half a unit inside the edge, 0.5 on it and 0 half a unit outside.
        const float scissor =
            std::clamp(0.5f - (std::abs(sx) - paint.scissor_extent[0]) * paint.scissor_scale[0], 0.0f, 1.0f) *
            std::clamp(0.5f - (std::abs(sy) - paint.scissor_extent[1]) * paint.scissor_scale[1], 0.0f, 1.0f);
        // Across a stroke u runs from 0 to 1, so the first term is 0 at both sides and highest in
        // the middle: u = 0.1 with a multiplier of 5 already gives 1. Textured triangles use u and
        // v to find their texels, so no ramp applies.
        const float ramp =
            paint.shader == OV_SHADER_TEXTURED_TRIANGLES
                ? 1
                : std::min(1.0f, (1 - std::abs(u * 2 - 1)) * paint.stroke_multiplier) * std::min(1.0f, v);
        blend(x, y, paint_at(paint, px, py, u, v, call.is_text != 0) * (scissor * ramp), call.blend);
    };
    const Pixel draw = [&](int x, int y, float u, float v, bool) { shade(x, y, u, v); };

    switch (call.kind) {
        case OV_VECTOR_FILL: {
            for (const OvVectorPath& path : paths) {
                fan(vertices + path.fill_first, path.fill_count,
                    [&](int x, int y, float, float, bool clockwise) {
                        // Overlapping triangles add up and opposite ones cancel, leaving the
                        // winding number. Inside a clockwise outline (+1), a hole drawn the other
                        // way (-1) comes to 0 and stays empty.
                        stencil_[size_t(y) * width_ + x] += clockwise ? 1 : -1;
                    });
            }
            for (const OvVectorPath& path : paths) {
                strip(vertices + path.stroke_first, path.stroke_count,
                      [&](int x, int y, float u, float v, bool) {
                          // The fringe is drawn only outside the shape; inside, it would blend a
                          // second time with the pass below. It has to come before that pass,
                          // which clears the counts.
                          if (stencil_[size_t(y) * width_ + x] == 0) shade(x, y, u, v);
                      });
            }
            // The strip must cover the whole shape, as it both paints the counted pixels and sets
            // them back to zero for the next fill.
            strip(vertices + call.vertex_first, call.vertex_count, [&](int x, int y, float u, float v, bool) {
                int16_t& count = stencil_[size_t(y) * width_ + x];
                if (count != 0) shade(x, y, u, v);
                count = 0;
            });
            break;
        }
        // The fan of a convex path does not overlap itself, so its pixels can be shaded directly
        // without the stencil.
        case OV_VECTOR_CONVEX_FILL:
            for (const OvVectorPath& path : paths) {
                fan(vertices + path.fill_first, path.fill_count, draw);
                strip(vertices + path.stroke_first, path.stroke_count, draw);
            }
            break;
        case OV_VECTOR_STROKE:
            for (const OvVectorPath& path : paths)
                strip(vertices + path.stroke_first, path.stroke_count, draw);
            break;
        case OV_VECTOR_TRIANGLES:
            // Vertices left over after the last full three are ignored: 7 make 2 triangles.
            for (int32_t i = 0; i + 2 < call.vertex_count; i += 3) {
                const OvVectorVertex* first = vertices + call.vertex_first + i;
                triangle(first[0], first[1], first[2], draw);
            }
            break;
        default: break;
    }
}

Rgba VectorRaster::paint_at(const OvVectorUniforms& u, float x, float y, float tu, float tv,
                            bool is_text) const {
    const Rgba inner = rgba_of(u.inner_color);
    if (u.shader == OV_SHADER_TEXTURED_TRIANGLES) {
        // Text takes only coverage from the atlas; its colour is the inner one.
        if (is_text) return inner * text_alpha_(tu, tv);
        const Texture* texture = u.texture_id ? find_texture_(u.texture_id) : nullptr;
        return texture ? sample(*texture, tu, tv) * inner : inner;
    }
    float px, py;
    transform(u.paint_matrix, x, y, px, py);
    if (u.texture_id != 0) {
        const Texture* texture = find_texture_(u.texture_id);
        // Here a missing texture paints nothing, whereas textured triangles fall back to the inner
        // colour. The extents are divisors below, so they must not be 0.
        if (!texture || u.paint_extent[0] == 0 || u.paint_extent[1] == 0) return {};
        // For an image the extent is the full size, so px from 0 to the extent spans the texture;
        // the box below reads it as half sizes. Beyond the image, sample repeats the edge.
        return sample(*texture, px / u.paint_extent[0], py / u.paint_extent[1]) * inner;
    }
    // The paint's colour is white with the global alpha.
    if (u.stop_count > 0) return gradient_color(u, gradient_position(u, px, py)) * inner.a;
    // The feather is a divisor too, so 0 becomes an edge one unit wide.
    const float feather = u.feather != 0 ? u.feather : 1;
    // The colour changes across the outline, half the feather to each side: with a feather of 10,
    // distances of -5, 0 and 5 give 0, 0.5 and 1. Equal inner and outer colours make a plain fill.
    const float d = std::clamp(
        (rounded_rect_distance(px, py, u.paint_extent[0], u.paint_extent[1], u.radius) + feather * 0.5f) /
            feather,
        0.0f, 1.0f);
    return mix(inner, rgba_of(u.outer_color), d);
}

void VectorRaster::blend(int x, int y, Rgba source, const OvVectorBlend& codes) {
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target_.surface()));
    uint32_t& pixel = pixels[size_t(y) * width_ + x];
    // A copy from before the write, so that all four channels take their factors from the old
    // pixel.
    const Rgba destination = unpack(pixel);
    const auto channel = [&](float s, float d, int index) {
        const bool alpha = index == 3;
        // With OV_BLEND_ONE and OV_BLEND_ONE_MINUS_SRC_ALPHA, a premultiplied 0.5 of alpha 0.5
        // over 1 gives 0.5 + 1 * 0.5 = 1. Alpha has its own pair of codes.
        return s * factor(alpha ? codes.source_alpha : codes.source_color, source, destination, index) +
               d * factor(alpha ? codes.destination_alpha : codes.destination_color, source, destination,
                          index);
    };
    pixel = pack({channel(source.r, destination.r, 0), channel(source.g, destination.g, 1),
                  channel(source.b, destination.b, 2), channel(source.a, destination.a, 3)});
}

}  // namespace host
