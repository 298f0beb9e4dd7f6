// Canvas drawing as the host receives it through the vector callbacks: calls, paths, vertices and shader
// values of one frame, render targets, and text geometry.
#include <gmock/gmock.h>
#include <nanovg.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"
#include "unityplugin/VectorBackend.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

// What one flush handed over, copied as a host must do.
struct Flushed {
    // A flat copy whose pointers still lead into the backend's arrays. Tests compare those
    // addresses between frames and read the contents from the vectors below.
    OvVectorBackend record;
    std::vector<OvVectorCall> calls;
    std::vector<OvVectorPath> paths;
    std::vector<OvVectorVertex> vertices;
    std::vector<OvVectorUniforms> uniforms;
};

struct VectorHost {
    std::vector<Flushed> flushes;
    std::vector<std::string> calls;
    std::vector<OvVectorTextParams> texts;
    // Handles count up from 100, so the first texture made, the font atlas of the fixture's
    // window, is 100.
    int32_t next_texture = 100;
    // When set, create_texture returns 0, which stands for a failure, and the counter does not
    // move.
    bool refuse_textures = false;
};
// The callbacks are plain functions without a context argument, so they find the running fixture
// through this pointer. It is set before they are registered and cleared after they are withdrawn.
VectorHost* vector_host = nullptr;

void flush(OvVectorBackend* backend) {
    Flushed& out = vector_host->flushes.emplace_back();
    out.record = *backend;
    out.calls.assign(backend->calls, backend->calls + backend->call_count);
    out.paths.assign(backend->paths, backend->paths + backend->path_count);
    out.vertices.assign(backend->vertices, backend->vertices + backend->vertex_count);
    // The blocks lie uniform_stride bytes apart, so each one is reached by its byte offset and
    // copied out on its own, without relying on the size of the struct here.
    for (int32_t i = 0; i < backend->uniform_count; ++i) {
        OvVectorUniforms& uniforms = out.uniforms.emplace_back();
        std::memcpy(&uniforms, backend->uniforms + i * backend->uniform_stride, sizeof(uniforms));
    }
}

int32_t create_texture(OvVectorBackend* backend, int32_t type, int32_t width, int32_t height, int32_t flags,
                       const uint8_t*) {
    // The log tells calls made with a backend from those with null, as in "create backend 1
    // 512x512 flags 0"; for a render target the flags are left out.
    vector_host->calls.push_back("create " + std::string(backend ? "backend " : "null ") +
                                 std::to_string(type) + " " + std::to_string(width) + "x" +
                                 std::to_string(height) +
                                 (type == OV_VECTOR_RENDER_TARGET ? "" : " flags " + std::to_string(flags)));
    return vector_host->refuse_textures ? 0 : vector_host->next_texture++;
}

int32_t update_texture(OvVectorBackend* backend, int32_t id, int32_t x, int32_t y, int32_t width,
                       int32_t height, const uint8_t* pixels) {
    // A bind arrives as an update without backend, area or pixels. Real updates of pixels are not
    // logged, so they do not disturb the lists that tests compare.
    if (!backend && x == 0 && y == 0 && width == 0 && height == 0 && !pixels)
        vector_host->calls.push_back("bind " + std::to_string(id));
    return 0;
}

int32_t delete_texture(OvVectorBackend* backend, int32_t id) {
    vector_host->calls.push_back("delete " + std::string(backend ? "backend " : "null ") +
                                 std::to_string(id));
    return 0;
}

int32_t texture_size(OvVectorBackend*, int32_t, int32_t* width, int32_t* height) {
    *width = *height = 4;
    return 1;
}

// One triangle per byte.
int32_t text_geometry(const char* text, uint64_t length, const OvVectorTextParams* params,
                      OvVectorVertex* vertices) {
    // The parameters are copied, so tests can read them after the call has returned.
    vector_host->texts.push_back(*params);
    vector_host->calls.push_back("text " + std::string(text, length));
    // Vertex i lies at x + i, so a test can tell which vertex it reads. "abc" gives 9 vertices,
    // and that count is the return value.
    for (uint64_t i = 0; i < length * 3; ++i) vertices[i] = {params->x + i, params->y, {}, {}, 0, 0};
    return static_cast<int32_t>(length * 3);
}

// The callbacks above are registered for the fixture's lifetime, and its first window is made with them.
class WithVectorHost : public testing::Test {
protected:
    // The members exist before this body runs, so the engine has been started when OvInitVG is
    // called; earlier it would be dropped. The pointer is set before the window is made, because
    // making it already calls create_texture.
    WithVectorHost() {
        vector_host = &vector;
        OvInitVG(flush, create_texture, update_texture, delete_texture, texture_size, text_geometry);
        test_window = &host.create_window(320, 200);
    }
    // The window goes first, while the callbacks are registered and the pointer is set, because
    // deleting its font atlas calls delete_texture, which writes to the log.
    ~WithVectorHost() override {
        test_window->destroy();
        OvInitVG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        vector_host = nullptr;
    }

    // Declared before the host and so destroyed after it.
    VectorHost vector;
    RecordingHost host;
    TestWindow* test_window = nullptr;
};

class VectorBackend : public WithVectorHost {
protected:
    // The frame that `drawing` makes.
    Flushed frame(const std::function<void()>& drawing) {
        // The flush happens by the end of end_frame, so the newest entry is this frame's. It is
        // returned as a copy, because the vector may move its entries when a later frame is added.
        draw().begin_frame();
        drawing();
        draw().end_frame();
        return vector.flushes.back();
    }
    // The pointer is not checked: it is null for a window that could not make its font atlas, so
    // use this with the fixture's window alone.
    VectorDraw& draw() { return *window().vector_draw(); }
    // For what the canvas operations cannot reach.
    NVGcontext* context() { return static_cast<unityPlugin::UnityVectorDraw&>(draw()).context(); }
    unityPlugin::UnityWindow& window() { return *unityPlugin::UnityWindow::from_handle(test_window->handle); }

    // Starts a path of its own, so whatever path was open before has no part in the fill. The
    // shape is convex and makes one call.
    void triangle() {
        draw().begin_path();
        draw().move_to(0, 0);
        draw().line_to(10, 0);
        draw().line_to(0, 10);
        draw().fill();
    }
};

TEST_F(VectorBackend, ContextMakesTheFontAtlasAndDeletesIt) {
    EXPECT_THAT(vector.calls, ElementsAre("create backend 1 512x512 flags 0"));
    // The atlas has the handle 100 because it is the first texture that the fixture's callback
    // gave out.
    host.window(1).destroy();
    EXPECT_THAT(vector.calls, ElementsAre("create backend 1 512x512 flags 0", "delete backend 100"));
}

TEST_F(VectorBackend, WithoutAFontAtlasTheWindowDrawsNoCanvas) {
    // Two ways to have no atlas: the host refuses the texture, or no callbacks are registered at
    // all. In both the window exists, but its vector_draw is null.
    vector.refuse_textures = true;
    TestWindow& refused = host.create_window();
    EXPECT_EQ(unityPlugin::UnityWindow::from_handle(refused.handle)->vector_draw(), nullptr);
    OvInitVG(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    TestWindow& bare = host.create_window();
    EXPECT_EQ(unityPlugin::UnityWindow::from_handle(bare.handle)->vector_draw(), nullptr);
}

TEST_F(VectorBackend, ConvexAndConcaveFills) {
    const Flushed convex = frame([&] {
        draw().set_fill_color(255, 0, 0, 255);
        draw().set_global_alpha(0.5f);
        triangle();
    });
    ASSERT_EQ(convex.calls.size(), 1u);
    EXPECT_EQ(convex.calls[0].kind, OV_VECTOR_CONVEX_FILL);
    // A convex shape is drawn straight from its path, so it needs neither a covering quad nor a
    // second block of shader values.
    EXPECT_EQ(convex.calls[0].vertex_count, 0);
    ASSERT_EQ(convex.uniforms.size(), 1u);
    // Red at half alpha is multiplied through to 0.5, 0, 0, 0.5, while the vertices keep the plain
    // fill colour, 255 in red and in alpha.
    EXPECT_THAT(convex.uniforms[0].inner_color, ElementsAre(0.5f, 0, 0, 0.5f)) << "premultiplied, with alpha";
    const OvVectorPath& path = convex.paths.at(0);
    ASSERT_GT(path.fill_count, 0);
    const OvVectorVertex& vertex = convex.vertices.at(path.fill_first);
    EXPECT_EQ(std::bit_cast<uint32_t>(vertex.inner_color), 0xff0000ffu) << "before the global alpha";
    EXPECT_EQ(std::bit_cast<uint32_t>(vertex.outer_color), 0xff0000ffu);

    // The point 10, 5 dents the right side, so the outline is no longer convex and takes the way
    // through the stencil.
    const Flushed concave = frame([&] {
        draw().begin_path();
        draw().move_to(0, 0);
        draw().line_to(20, 0);
        draw().line_to(10, 5);
        draw().line_to(20, 20);
        draw().line_to(0, 20);
        draw().fill();
    });
    ASSERT_EQ(concave.calls.size(), 1u);
    const OvVectorCall& call = concave.calls[0];
    EXPECT_EQ(call.kind, OV_VECTOR_FILL);
    // The quad covers the bounds of the path, from 0, 0 to 20, 20, and its first vertex is the far
    // corner.
    ASSERT_EQ(call.vertex_count, 4);
    const OvVectorVertex& corner = concave.vertices.at(call.vertex_first);
    EXPECT_THAT((std::array{corner.x, corner.y, corner.u, corner.v}), ElementsAre(20, 20, 0.5f, 1.0f));
    // The first block is for the pass that marks the stencil and carries no texture, the second
    // for the pass that paints the quad.
    ASSERT_EQ(concave.uniforms.size(), 2u);
    EXPECT_EQ(concave.uniforms[0].shader, OV_SHADER_STENCIL);
    EXPECT_EQ(concave.uniforms[0].stroke_threshold, -1);
    EXPECT_EQ(concave.uniforms[0].texture_id, 0);
    EXPECT_EQ(concave.uniforms[1].shader, OV_SHADER_PAINT);
    EXPECT_EQ(concave.record.uniform_stride, 408);
}

TEST_F(VectorBackend, EveryFrameIsFlushedAndTheArraysKeepTheirBlocks) {
    // A frame without drawing still reaches the host, with counts of zero and the window's size as
    // its viewport.
    const Flushed empty = frame([] {});
    EXPECT_EQ(empty.record.call_count + empty.record.path_count + empty.record.vertex_count +
                  empty.record.uniform_count,
              0);
    EXPECT_THAT((std::array{empty.record.viewport_width, empty.record.viewport_height}),
                ElementsAre(320, 200));

    const auto three = [&] {
        for (int i = 0; i < 3; ++i) triangle();
    };
    const Flushed first = frame(three);
    ASSERT_EQ(first.calls.size(), 3u);
    // Each simple fill takes one block of 408 bytes, so the third starts at 2 * 408.
    EXPECT_EQ(first.calls[2].uniform_offset, 816);
    const Flushed second = frame(three);
    // Addresses are compared and never followed: equal ones show that a frame of the same size
    // needs no new allocation.
    EXPECT_EQ(second.record.vertices, first.record.vertices);
    EXPECT_EQ(second.record.vertex_capacity, first.record.vertex_capacity);
    EXPECT_EQ(second.record.calls, first.record.calls);
    EXPECT_EQ(second.vertices.size(), first.vertices.size());
}

TEST_F(VectorBackend, BeginFrameKeepsTheResolutionThatWasSet) {
    // The window was made at 320 by 200, and a resolution given later must not reach the frame's
    // viewport.
    OvUpdateResolution(test_window->handle, 64, 32);
    const Flushed flushed = frame([] {});
    EXPECT_THAT((std::array{flushed.record.viewport_width, flushed.record.viewport_height}),
                ElementsAre(320, 200));
}

TEST_F(VectorBackend, BlendCodes) {
    // Runs the setup inside the frame and reads the four blend factors of the first call: source
    // and destination for colour, then the same for alpha.
    const auto blend_of = [&](const std::function<void()>& setup) {
        const Flushed flushed = frame([&] {
            setup();
            triangle();
        });
        const OvVectorBlend& blend = flushed.calls.at(0).blend;
        return std::array{blend.source_color, blend.destination_color, blend.source_alpha,
                          blend.destination_alpha};
    };
    EXPECT_THAT(blend_of([] {}), ElementsAre(1, 10, 1, 10)) << "source-over";
    EXPECT_THAT(blend_of([&] { draw().set_composite_operation(9); }), ElementsAre(1, 0, 1, 0)) << "copy";
    EXPECT_THAT(blend_of([&] { draw().set_composite_operation(5); }), ElementsAre(0, 5, 0, 5))
        << "destination-in";
    // NanoVG's factors are single bits, and 3 is two of them at once. One bad factor replaces the
    // whole set with source-over, also the three that were valid.
    EXPECT_THAT(
        blend_of([&] { nvgGlobalCompositeBlendFuncSeparate(context(), NVG_ZERO, 3, NVG_ONE, NVG_ZERO); }),
        ElementsAre(1, 10, 1, 10))
        << "a factor that is none";
    EXPECT_EQ(unityPlugin::host_blend_code(NVG_DST_ALPHA), OV_BLEND_DST_ALPHA);
    EXPECT_EQ(unityPlugin::host_blend_code(NVG_ONE_MINUS_DST_COLOR), OV_BLEND_ONE_MINUS_DST_COLOR);
}

TEST_F(VectorBackend, GradientsKeepEightStops) {
    const Flushed flushed = frame([&] {
        // A blue with no alpha, which would show in the result if the gradient did not replace the
        // fill colour.
        draw().set_fill_color(0, 0, 255, 0);
        draw().set_global_alpha(0.5f);
        draw().set_gradient({1, 2, 3, 4, 5, 6}, GradientKind::Radial);
        // Nine stops go in at steps of 0.1. The one with index 7, at 0.7, is the last kept, and
        // the ninth is dropped without moving the others.
        for (int i = 0; i < 9; ++i) draw().add_gradient_stop(i * 0.1f, 1, 0, 0, 1);
        triangle();
    });
    const OvVectorUniforms& uniforms = flushed.uniforms.at(0);
    EXPECT_EQ(uniforms.gradient_kind, OV_GRADIENT_RADIAL);
    EXPECT_THAT(uniforms.gradient_values, ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(uniforms.stop_count, 8);
    EXPECT_FLOAT_EQ(uniforms.stop_offsets[7], 0.7f);
    EXPECT_THAT(uniforms.stop_colors[7], ElementsAre(1, 0, 0, 1)) << "opaque red on the scale 0 to 1";
    EXPECT_THAT(uniforms.inner_color, ElementsAre(0.5f, 0.5f, 0.5f, 0.5f))
        << "white with the global alpha, whatever the fill colour was";
    // No scissor.
    EXPECT_THAT(uniforms.scissor_matrix, testing::Each(0.0f));
    // An extent and scale of 1 with a zero matrix is how NanoVG says that there is no scissor: a
    // point maps to 0, 0, which lies inside.
    EXPECT_THAT(uniforms.scissor_extent, ElementsAre(1, 1));
    EXPECT_THAT(uniforms.scissor_scale, ElementsAre(1, 1));
    EXPECT_EQ(uniforms.paint_matrix[0], 1) << "the inverse of the identity";
}

TEST_F(VectorBackend, ScissorsStack) {
    const auto scissor_of = [&](const std::function<void()>& setup) {
        const Flushed flushed = frame([&] {
            setup();
            triangle();
        });
        const OvVectorUniforms& u = flushed.uniforms.at(0);
        // The matrix is stored as columns of four floats, so its translation is at the indices 8
        // and 9.
        return std::array{u.scissor_extent[0], u.scissor_extent[1], u.scissor_matrix[12 - 4],
                          u.scissor_matrix[9]};
    };
    // The box 10, 20, 30, 40 has the half extents 15, 20 and its centre at 25, 40, which the
    // inverse moves back by -25, -40.
    EXPECT_THAT(scissor_of([&] { unityPlugin::push_scissor(context(), 10, 20, 30, 40); }),
                ElementsAre(15, 20, -25, -40))
        << "half extents, and the inverse of the move to the centre";
    EXPECT_THAT(scissor_of([&] {
                    unityPlugin::push_scissor(context(), 10, 20, 30, 40);
                    // The intersection lies on top of the first box as an entry of its own, so the
                    // single pop below brings the first box back.
                    nvgIntersectScissor(context(), 0, 0, 20, 30);  // Ends in a push of the intersection.
                    unityPlugin::pop_scissor(context());
                }),
                ElementsAre(15, 20, -25, -40));
    // The stack outlives frames: empty it again.
    unityPlugin::pop_scissor(context());
    // Two entries are left over: one from the first case, and one from the second, which pushed
    // twice and popped once.
    unityPlugin::pop_scissor(context());
    EXPECT_THAT(scissor_of([&] {
                    // The negative height must not upset the stack: one pop removes the entry, and
                    // one more on the empty stack is harmless.
                    unityPlugin::push_scissor(context(), 10, 20, 30, -5);
                    unityPlugin::pop_scissor(context());
                    unityPlugin::pop_scissor(context());  // On an empty stack.
                }),
                ElementsAre(1, 1, 0, 0))
        << "none again";
}

TEST_F(VectorBackend, StrokesAndRectangles) {
    // Inside the lambda the plain name means this local and not the fixture's method.
    NVGcontext* context = this->context();
    const Flushed flushed = frame([&] {
        draw().set_line_width(4);
        nvgStrokePaint(context,
                       nvgLinearGradient(context, 0, 0, 10, 0, nvgRGBAf(0, 1, 0, 1), nvgRGBAf(0, 0, 1, 1)));
        draw().stroke_rect({2, 2, 10, 10});
        // A fill without width and a stroke and a clear without height produce no calls, so the
        // stroke above remains the only one in the frame.
        draw().fill_rect({0, 0, 0, 5});
        draw().stroke_rect({0, 0, 5, 0});
        draw().clear_rect({0, 0, 5, 0});
        draw().begin_path();
        draw().rect({0, 0, 0, 5});
        // A radius of 0 makes both arcs add nothing, just as the rectangle without width does.
        draw().arc(5, 5, 0, 0, 3, false);
        draw().arc_to(1, 1, 2, 2, 0);
        EXPECT_EQ(nvgHookCommandCount(context), 0) << "nothing was added";
        draw().line_to(3, 4);  // Starts the path there.
        // NanoVG stores a move and a line as three numbers each, the command and its x and y. A
        // line on an empty path first moves to its own end point.
        EXPECT_EQ(nvgHookCommandCount(context), 6) << "a move and a line";
    });
    ASSERT_EQ(flushed.calls.size(), 1u);
    EXPECT_EQ(flushed.calls[0].kind, OV_VECTOR_STROKE);
    const OvVectorUniforms& uniforms = flushed.uniforms.at(0);
    EXPECT_THAT(uniforms.inner_color, ElementsAre(0, 1, 0, 1)) << "the gradient's inner colour";
    EXPECT_THAT(uniforms.outer_color, ElementsAre(0, 1, 0, 1));
    // NanoVG takes half the line width plus half the fringe, divided by the fringe: with a fringe
    // of 1, the width 4 gives 2.5.
    EXPECT_GT(uniforms.stroke_multiplier, 2);
    // A stroke fills no inside, so its path has vertices for the stroke alone.
    EXPECT_EQ(flushed.paths.at(0).fill_count, 0);
    EXPECT_GT(flushed.paths.at(0).stroke_count, 0);
}

TEST_F(VectorBackend, ClearingCopiesTransparentBlack) {
    // The clear stands between setting the colour and using it, so the second call shows whether
    // it put back both the fill colour and the blending.
    const Flushed flushed = frame([&] {
        draw().set_fill_color(0, 0, 255, 255);
        draw().clear_rect({0, 0, 8, 8});
        draw().fill_rect({0, 0, 8, 8});
    });
    ASSERT_EQ(flushed.calls.size(), 2u);
    EXPECT_EQ(flushed.calls[0].blend.destination_color, OV_BLEND_ZERO);
    EXPECT_THAT(flushed.uniforms[0].inner_color, ElementsAre(0, 0, 0, 0));
    EXPECT_EQ(flushed.calls[1].blend.destination_color, OV_BLEND_ONE_MINUS_SRC_ALPHA) << "restored";
    EXPECT_THAT(flushed.uniforms[1].inner_color, ElementsAre(0, 0, 1, 1));
}

TEST_F(VectorBackend, ImagesFillWithTheirTexture) {
    const Flushed flushed = frame([&] {
        draw().draw_canvas_image(42, {10, 10, 20, 20}, {}, {0, 0, 5, 5}, {10, 10}, false);
    });
    const OvVectorUniforms& uniforms = flushed.uniforms.at(0);
    EXPECT_EQ(flushed.calls.at(0).texture_id, 42);
    EXPECT_EQ(uniforms.texture_id, 42);
    EXPECT_EQ(uniforms.shader, OV_SHADER_PAINT);
    EXPECT_EQ(uniforms.radius + uniforms.feather, 0);
    // A source of 5 by 5 drawn at 20 by 20 is a scale of 4, so the image of 10 by 10 spans 40 by
    // 40.
    EXPECT_THAT(uniforms.paint_extent, ElementsAre(40, 40)) << "the whole image at the source's scale";
}

TEST_F(VectorBackend, TextGoesThroughTheHostsGeometry) {
    const Flushed flushed = frame([&] {
        draw().set_font(7, 16, 1);
        draw().set_fill_color(255, 255, 255, 255);
        draw().set_global_alpha(0.5f);
        // The scale goes into the size asked of the host, 16 * 2 = 32, and comes back as the
        // inverse 0.5, so glyphs are made at the size at which they are shown.
        draw().scale(2, 2);
        draw().fill_text(3, 4, "", 0);
        draw().stroke_text(3, 4, "abc", 0);
    });
    EXPECT_THAT(vector.calls, testing::Contains("text abc"));
    ASSERT_EQ(vector.texts.size(), 1u) << "the empty text asks nothing";
    const OvVectorTextParams& params = vector.texts[0];
    EXPECT_EQ(params.font_size, 32);
    EXPECT_EQ(params.inverse_scale, 0.5f);
    EXPECT_EQ(params.font, 7);
    // NanoVG's left alignment, 1, plus its baseline alignment, 64.
    EXPECT_EQ(params.alignment, 65);
    EXPECT_THAT((std::array{params.x, params.y, params.transform.a}), ElementsAre(3, 4, 2));
    // The global alpha stays out of what the host receives here and is applied once, through the
    // call's shader values, where the alpha is 0.5.
    EXPECT_THAT(params.inner_color, ElementsAre(1, 1, 1, 1)) << "without the global alpha";

    ASSERT_EQ(flushed.calls.size(), 1u);
    const OvVectorCall& call = flushed.calls[0];
    EXPECT_EQ(call.kind, OV_VECTOR_TRIANGLES);
    EXPECT_EQ(call.is_text, 1);
    EXPECT_EQ(call.texture_id, 7);
    EXPECT_EQ(call.vertex_count, 9);
    // The host function above places vertex i at x + i, so the second one lies at 3 + 1.
    EXPECT_EQ(flushed.vertices.at(call.vertex_first + 1).x, 4);
    EXPECT_EQ(flushed.uniforms.at(0).shader, OV_SHADER_TEXTURED_TRIANGLES);
    EXPECT_EQ(flushed.uniforms.at(0).inner_color[3], 0.5f);
}

TEST_F(VectorBackend, RenderTargets) {
    // Drops the creation of the font atlas from the log, so that the list below starts with the
    // render target.
    vector.calls.clear();
    const ObjectPtr<FrameBufferHandler> target = draw().create_framebuffer(64, 32);
    ASSERT_TRUE(target && target->isValid());
    const std::string id = std::to_string(target->getId());
    draw().bind_framebuffer(target.get());
    // Binding null goes back to the window's own target; no call is made for it.
    draw().bind_framebuffer(nullptr);
    draw().delete_framebuffer(target.get());
    // The handle is given up with the first delete, so the second finds none and the host is not
    // asked to delete the same texture twice.
    draw().delete_framebuffer(target.get());  // Already gone.
    draw().delete_framebuffer(nullptr);
    EXPECT_THAT(vector.calls, ElementsAre("create null 3 64x32", "bind " + id, "delete null " + id));

    vector.refuse_textures = true;
    const ObjectPtr<FrameBufferHandler> refused = draw().create_framebuffer(8, 8);
    draw().bind_framebuffer(refused.get());
    EXPECT_FALSE(refused && refused->isValid());
    // Three calls from the first target and one refused creation make four; the bind of the
    // refused target adds none.
    EXPECT_EQ(vector.calls.size(), 4u) << "a target without a handle is never bound";
}

TEST_F(VectorBackend, NonFiniteValuesDoNoHarm) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float huge = std::numeric_limits<float>::infinity();
    const Flushed flushed = frame([&] {
        // Not a number and minus infinity become 0, infinity and 1e30 become 255, so the bytes are
        // 0, 255, 0, 255.
        draw().set_fill_color(nan, huge, -huge, 1e30f);
        draw().set_line_width(nan);
        draw().begin_path();
        draw().move_to(nan, huge);
        draw().line_to(huge, 0);
        draw().arc(0, 0, huge, nan, 1, true);
        draw().fill();
        draw().stroke();
        // Ends the frame with finite geometry, so there is a vertex to read whatever becomes of
        // the path above.
        triangle();
    });
    const OvVectorCall& last = flushed.calls.back();
    // A call points to its paths and a path to its vertices, both by index into the arrays of the
    // whole frame.
    const OvVectorVertex& vertex = flushed.vertices.at(flushed.paths.at(last.path_first).fill_first);
    EXPECT_EQ(std::bit_cast<uint32_t>(vertex.inner_color), 0xff00ff00u) << "NaN is 0, too much is 255";

    // The text scale of a transform too large for whole hundredths, or not a number, is the cap.
    const std::function<void()> transforms[] = {
        [&] { draw().scale(1e9f, 1e9f); },
        [&] { draw().scale(huge, 1); },
        [&] { draw().rotate(huge); },
    };
    for (const auto& transform : transforms) {
        // Leaves just the request of the coming frame, so index 0 is the right one in each round.
        vector.texts.clear();
        frame([&] {
            draw().set_font(7, 16, 1);
            transform();
            draw().fill_text(0, 0, "a", 0);
        });
        ASSERT_EQ(vector.texts.size(), 1u);
        // The scale is capped at 4: 16 * 4 = 64, and its inverse is 0.25.
        EXPECT_EQ(vector.texts[0].font_size, 64);
        EXPECT_EQ(vector.texts[0].inverse_scale, 0.25f);
    }
}

// A canvas's frames as the host sees them: a render target, a first frame that only clears, then each frame
// the commands recorded since the last.
class CanvasElement : public WithVectorHost {
protected:
    // The base class has already made the window. The script names `c` and `g` are globals, so
    // that later calls of eval can use them.
    CanvasElement() {
        window->load_html(
            "<body style='margin:0'><canvas id=c width=40 height=20></canvas>"
            "<canvas id=z width=0></canvas></body>");
        window->eval("var c = document.getElementById('c'), g = c.getContext('2d')");
    }
    // Returns the texture and text calls of this one frame. The flushes are not cleared, so a
    // frame that draws nothing leaves an older one at the back.
    std::vector<std::string> frame() {
        vector.calls.clear();
        host.run_frames(1);
        return vector.calls;
    }

    // Another name for the base's pointer; as a reference it follows a later change of
    // test_window.
    TestWindow*& window = test_window;
};

TEST_F(CanvasElement, TheFirstFrameClearsAndTheNextDraws) {
    EXPECT_EQ(
        window->eval("[c.width, c.height, c.getAttribute('width'), document.getElementById('z').width]"),
        "40,20,40,0");
    // In the joined list null and undefined come out empty: the name '2D' is not accepted for
    // '2d', and neither is a missing one.
    EXPECT_EQ(window->eval("[c.getContext('2d') === g, c.getContext('2D'), c.getContext(), g.canvas === c]"),
              "true,,,true");

    // The page is already painted: the target exists and has been cleared.
    const auto targets =
        std::ranges::count_if(vector.calls, [](auto& call) { return call.starts_with("create null 3"); });
    EXPECT_EQ(targets, 1) << "none for the canvas without width";
    ASSERT_FALSE(vector.flushes.empty());
    EXPECT_EQ(vector.flushes.back().calls.size(), 1u) << "the clear";

    window->eval("g.fillStyle = 'red'; g.fillRect(0, 0, 10, 10)");
    const auto calls = frame();
    // The target was made earlier, so drawing into it takes one bind and no new texture.
    ASSERT_EQ(calls.size(), 1u) << "the host unbinds by itself";
    EXPECT_THAT(calls[0], testing::StartsWith("bind "));
    // The fill alone: the clear belonged to the first frame and is not repeated.
    EXPECT_EQ(vector.flushes.back().calls.size(), 1u);
    EXPECT_THAT(vector.flushes.back().uniforms.at(0).inner_color, ElementsAre(1, 0, 0, 1));
    EXPECT_THAT(frame(), testing::IsEmpty()) << "no new commands, nothing replayed";

    const auto images = window->records<OvDrawImageBuffer>();
    ASSERT_EQ(images.size(), 1u);
    // The image shown by the page is the very target that was bound; "bind " is 5 characters long.
    EXPECT_EQ(std::to_string(images[0].texture_id), calls[0].substr(5));
    EXPECT_EQ(images[0].destination.width, 40);

    EXPECT_EQ(window->eval("c.toDataURL('image/jpeg', 5)"), "data:,");
    EXPECT_EQ(window->eval("document.getElementById('z').toDataURL()"), "undefined");
    EXPECT_EQ(window->eval("document.createElement('canvas').getAttribute('width')"), "300px");
}

TEST_F(CanvasElement, ScriptTextReachesTheHostAsUtf8) {
    // Drops the calls made while the page was loaded, so that the check below sees those of this
    // script.
    host.take_calls();
    // Each string holds half of a surrogate pair, which has no UTF-8 form, so U+FFFD takes its
    // place, as the bytes EF BF BD.
    window->eval("g.fillText('t\\uD800', 0, 10); c.toDataURL('image/\\uDC00')");
    EXPECT_THAT(frame(), testing::Contains("text t\xEF\xBF\xBD"));
    EXPECT_THAT(host.take_calls(), testing::Contains(testing::EndsWith(" image/\xEF\xBF\xBD")));
}

TEST_F(CanvasElement, ACanvasThatMovesAloneIsSubmittedAgain) {
    host.run_frames(10);  // Long enough for repeated frames to stop being submitted.
    const int submitted = window->submissions;
    host.run_frames(1);
    // Makes sure that the window has come to rest; otherwise the extra submission below could be
    // an ordinary repeated frame.
    ASSERT_EQ(window->submissions, submitted);
    // Changes the canvas's place and none of its content, so the new position in the image's
    // matrix is what makes the frame count as different.
    window->eval("c.style.marginLeft = '5px'");
    host.run_frames(1);
    EXPECT_EQ(window->submissions, submitted + 1);
    const auto images = window->records<OvDrawImageBuffer>();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].matrix.e, 5);
}

TEST_F(CanvasElement, EveryRenderTargetIsDeletedOnce) {
    const auto deleted = [&] {
        // A multiset keeps repeated handles, so a target deleted twice stays visible; the last
        // check compares its size with that of a plain set.
        std::multiset<std::string> targets;
        for (const std::string& call : vector.calls) {
            // "delete null " is 12 characters long. The font atlas is deleted with a backend, so
            // it does not match and is not counted.
            if (call.starts_with("delete null ")) targets.insert(call.substr(12));
        }
        return targets;
    };
    window->eval("var made = document.body.appendChild(document.createElement('canvas'))");
    // A frame has to run for the new canvas to get its render target; without it there would be
    // nothing to delete.
    frame();
    vector.calls.clear();
    // Script still holds both canvases when the page leaves the window.
    window->eval("made.remove()");
    host.run_frames(2);
    window->destroy();
    // Read after the window is gone, so it covers what was deleted on removal as well as in the
    // teardown. The canvas without width had no target, so two remain.
    const std::multiset<std::string> targets = deleted();
    EXPECT_EQ(targets.size(), 2u) << "the page's canvas and the one made by script";
    EXPECT_EQ(std::set(targets.begin(), targets.end()).size(), targets.size());
}

}  // namespace
}  // namespace orvane::test
