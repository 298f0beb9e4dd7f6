// A small software renderer for canvas frames: it draws the calls of an OvVectorBackend into a render target
// the way a graphics card would run them, with a stencil for fills, the anti-aliasing ramps of the vertices,
// gradients, textures and the four blend factors.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "Texture.h"
#include "orvane/vector_callbacks.h"

namespace host {

// A premultiplied colour.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

class VectorRaster {
public:
    // `find_texture` gives the texture of an id, or null; `text_alpha` the coverage of the glyph atlas at
    // (u, v) from 0 to 1.
    VectorRaster(Texture& target, std::function<const Texture*(int32_t)> find_texture,
                 std::function<float(float u, float v)> text_alpha);

    // Vertices are in the target's pixels.
    void draw(const OvVectorBackend& frame);

private:
    struct Fragment;
    using Shade = std::function<void(int x, int y, float coverage)>;

    void run(const OvVectorBackend& frame, const OvVectorCall& call);
    // Calls `shade` for each pixel whose centre the triangle covers, with u and v interpolated.
    void triangle(const OvVectorVertex& a, const OvVectorVertex& b, const OvVectorVertex& c,
                  const std::function<void(int x, int y, float u, float v, bool clockwise)>& pixel);
    void fan(const OvVectorVertex* vertices, int32_t count,
             const std::function<void(int x, int y, float u, float v, bool clockwise)>& pixel);
    void strip(const OvVectorVertex* vertices, int32_t count,
               const std::function<void(int x, int y, float u, float v, bool clockwise)>& pixel);

    Rgba paint_at(const OvVectorUniforms& uniforms, float x, float y, float u, float v, bool is_text) const;
    void blend(int x, int y, Rgba source, const OvVectorBlend& blend);

    Texture& target_;
    std::function<const Texture*(int32_t)> find_texture_;
    std::function<float(float, float)> text_alpha_;
    int width_, height_;
    std::vector<int16_t> stencil_;
};

// The bilinear sample of a texture at (u, v) from 0 to 1, clamped to its edges.
Rgba sample(const Texture& texture, float u, float v);

}  // namespace host
