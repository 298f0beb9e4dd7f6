// A window's canvas drawing: the vector operations over one vector-library context, whose back end hands the
// geometry to the host (VectorBackend.h). Host thread only.
#pragma once

#include <string>

#include "core/html/document/VectorDraw.h"
#include "orvane/vector_callbacks.h"

struct NVGcontext;

namespace orvane::unityPlugin {

class UnityWindow;

class UnityVectorDraw final : public VectorDraw {
public:
    // Without the vector callbacks of OvInitVG there is no context, and every operation does nothing.
    explicit UnityVectorDraw(UnityWindow& window);
    ~UnityVectorDraw();
    UnityVectorDraw(const UnityVectorDraw&) = delete;
    UnityVectorDraw& operator=(const UnityVectorDraw&) = delete;

    NVGcontext* context() const { return context_; }

    ObjectPtr<FrameBufferHandler> create_framebuffer(int32_t width, int32_t height) override;
    void bind_framebuffer(FrameBufferHandler* target) override;
    void delete_framebuffer(FrameBufferHandler* target) override;
    void begin_frame() override;
    void end_frame() override;

    void save() override;
    void restore() override;

    void begin_path() override;
    void close_path() override;
    void move_to(float x, float y) override;
    void line_to(float x, float y) override;
    void bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y) override;
    void quad_to(float cx, float cy, float x, float y) override;
    void arc(float cx, float cy, float radius, float start, float end, bool anticlockwise) override;
    void arc_to(float x1, float y1, float x2, float y2, float radius) override;
    void rect(const Rect& rect) override;
    void fill() override;
    void stroke() override;
    void fill_rect(const Rect& rect) override;
    void stroke_rect(const Rect& rect) override;
    void clear_rect(const Rect& rect) override;

    void scale(float x, float y) override;
    void translate(float x, float y) override;
    void rotate(float angle) override;
    void set_transform(const Matrix2D& matrix) override;

    void set_fill_color(float r, float g, float b, float a) override;
    void set_stroke_color(float r, float g, float b, float a) override;
    void set_line_width(float width) override;
    void set_line_cap(uint32_t cap) override;
    void set_line_join(uint32_t join) override;
    void set_global_alpha(float alpha) override;
    void set_composite_operation(uint32_t operation) override;
    void set_gradient(const float (&values)[6], GradientKind kind) override;
    void add_gradient_stop(float offset, float r, float g, float b, float a) override;

    void set_font(FontHandle font, int32_t size, float line_height) override;
    // Alignment is not applied.
    void set_text_origin(uint32_t) override {}
    void fill_text(float x, float y, const char* text, float letter_spacing) override;
    void stroke_text(float x, float y, const char* text, float letter_spacing) override;

    void draw_canvas_image(uint32_t texture_id, const Rect& destination, const Matrix2D& matrix,
                           const Rect& source, Size image_size, bool record) override;
    // Drawing one canvas into another is not supported.
    void draw_canvas_source(uint32_t, const Rect&, const Matrix2D&, const Rect&, Size) override {}

private:
    UnityWindow& window_;
    NVGcontext* context_;
    OvVectorTextParams text_params_{};
    std::string host_text_;  // A drawn text made UTF-8, which keeps its room from one frame to the next.
};

}  // namespace orvane::unityPlugin
