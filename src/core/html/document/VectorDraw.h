// The vector drawing of canvas elements: paths, paints and text drawn into a render target of the host. A
// canvas replays its recorded commands through these operations once per painted frame. Host thread only.
#pragma once

#include <cstdint>

#include "common/public/geometry.h"
#include "common/public/km_object.h"
#include "core/helper/image/FrameBufferHandler.h"
#include "core/html/document/paint_types.h"

namespace orvane {

// The numbering of the vector library: butt 0, round 1, square 2; joins round 1, bevel 3, miter 4.
enum class LineCap : uint32_t { Butt = 0, Round = 1, Square = 2 };
enum class LineJoin : uint32_t { Round = 1, Bevel = 3, Miter = 4 };
enum class GradientKind : int32_t { Linear = 0, Radial = 1, Conic = 2 };

class VectorDraw {
public:
    // A frame draws into the bound target: bind_framebuffer, begin_frame, drawing, end_frame. A null target
    // or one without a host handle binds nothing.
    virtual ObjectPtr<FrameBufferHandler> create_framebuffer(int32_t width, int32_t height) = 0;
    virtual void bind_framebuffer(FrameBufferHandler* target) = 0;
    virtual void delete_framebuffer(FrameBufferHandler* target) = 0;
    // Every frame starts from the default drawing state.
    virtual void begin_frame() = 0;
    virtual void end_frame() = 0;

    virtual void save() = 0;
    virtual void restore() = 0;

    virtual void begin_path() = 0;
    virtual void close_path() = 0;
    virtual void move_to(float x, float y) = 0;
    // Starts the path at the point when there is none yet.
    virtual void line_to(float x, float y) = 0;
    virtual void bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y) = 0;
    virtual void quad_to(float cx, float cy, float x, float y) = 0;
    // A zero radius adds nothing; angles are in radians.
    virtual void arc(float cx, float cy, float radius, float start, float end, bool anticlockwise) = 0;
    virtual void arc_to(float x1, float y1, float x2, float y2, float radius) = 0;
    // A rectangle without width or height adds or draws nothing.
    virtual void rect(const Rect& rect) = 0;
    virtual void fill() = 0;
    virtual void stroke() = 0;
    virtual void fill_rect(const Rect& rect) = 0;
    virtual void stroke_rect(const Rect& rect) = 0;
    // Makes the rectangle transparent.
    virtual void clear_rect(const Rect& rect) = 0;

    virtual void scale(float x, float y) = 0;
    virtual void translate(float x, float y) = 0;
    virtual void rotate(float angle) = 0;
    // Multiplies the current transform.
    virtual void set_transform(const Matrix2D& matrix) = 0;

    // Components on the scale 0 to 255.
    virtual void set_fill_color(float r, float g, float b, float a) = 0;
    virtual void set_stroke_color(float r, float g, float b, float a) = 0;
    virtual void set_line_width(float width) = 0;
    virtual void set_line_cap(uint32_t cap) = 0;
    virtual void set_line_join(uint32_t join) = 0;
    virtual void set_global_alpha(float alpha) = 0;
    // The eleven operations from source-over (0) to xor (10).
    virtual void set_composite_operation(uint32_t operation) = 0;
    // Makes the fill paint a gradient without stops. Linear: x0, y0, 0, x1, y1, 0; radial: x0, y0, r0, x1,
    // y1, r1; conic: x, y, start angle, 0, 0, 0.
    virtual void set_gradient(const float (&values)[6], GradientKind kind) = 0;
    // Components on the scale 0 to 1. Stops after the eighth are dropped.
    virtual void add_gradient_stop(float offset, float r, float g, float b, float a) = 0;

    virtual void set_font(FontHandle font, int32_t size, float line_height) = 0;
    virtual void set_text_origin(uint32_t flags) = 0;
    // `text` ends with a zero byte. Stroked text is filled.
    virtual void fill_text(float x, float y, const char* text, float letter_spacing) = 0;
    virtual void stroke_text(float x, float y, const char* text, float letter_spacing) = 0;

    // Draws a texture into the bound target, or with `record` shows it in the page at the element's matrix.
    virtual void draw_canvas_image(uint32_t texture_id, const Rect& destination, const Matrix2D& matrix,
                                   const Rect& source, Size image_size, bool record) = 0;
    virtual void draw_canvas_source(uint32_t target_id, const Rect& destination, const Matrix2D& matrix,
                                    const Rect& source, Size image_size) = 0;

protected:
    ~VectorDraw() = default;
};

}  // namespace orvane
