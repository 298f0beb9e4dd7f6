/*
 * Feeds canvas operations into one nanovg context, while framebuffers go straight to the vector
 * callbacks. Drawing belongs between begin_frame and end_frame: path calls build up a path, and
 * fill or stroke paints it with the paint of the current state, which save and restore stack. A
 * gradient is written directly into that state's fill paint, set_gradient first and its stops
 * after. Canvas images marked for recording go to the window instead of the context.
 */
#include "unityplugin/UnityVectorDraw.h"

#include <nanovg.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "unityplugin/UnityFramebuffer.h"
#include "unityplugin/UnityWindow.h"
#include "unityplugin/VectorBackend.h"
#include "unityplugin/record_conversions.h"

namespace orvane::unityPlugin {
namespace {

// NaN fails the test as infinity does, so arc and arc_to drop both.
bool all_finite(std::initializer_list<float> values) {
    return std::ranges::all_of(values, [](float value) { return std::isfinite(value); });
}

// All four channels, alpha included, run from 0 to 255: an alpha of 127.5 becomes 0.5.
NVGcolor color_of(float r, float g, float b, float a) {
    return nvgRGBAf(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

}  // namespace

UnityVectorDraw::UnityVectorDraw(UnityWindow& window) : window_(window), context_(create_vector_backend()) {}

UnityVectorDraw::~UnityVectorDraw() {
    delete_vector_backend(context_);
}

ObjectPtr<FrameBufferHandler> UnityVectorDraw::create_framebuffer(int32_t width, int32_t height) {
    const VectorCallbacks& callbacks = getVectorCallbacks();
    if (!callbacks.create_texture) return nullptr;
    // The host tells render targets apart from other textures by a number unique among them.
    const auto unique = static_cast<int32_t>(next_resource_id());
    const int32_t target =
        callbacks.create_texture(nullptr, OV_VECTOR_RENDER_TARGET, width, height, unique, nullptr);
    return make_object<UnityFramebuffer>(window_.host_id(), target);
}

void UnityVectorDraw::bind_framebuffer(FrameBufferHandler* target) {
    const VectorCallbacks& callbacks = getVectorCallbacks();
    if (!target || !target->isValid() || !callbacks.update_texture) return;
    // The empty rectangle and null pixels carry no image data; the call just names the target.
    callbacks.update_texture(nullptr, target->getId(), 0, 0, 0, 0, nullptr);
}

// Zeroing the id afterwards also keeps the destructor of UnityFramebuffer from deleting the same
// target again.
void UnityVectorDraw::delete_framebuffer(FrameBufferHandler* target) {
    const VectorCallbacks& callbacks = getVectorCallbacks();
    if (!target || !target->isValid() || !callbacks.delete_texture) return;
    callbacks.delete_texture(nullptr, target->getId());
    target->setId(0);  // Once only.
}

// The last argument is the pixel ratio: at 1, nanovg flattens curves and smooths edges for one
// pixel per unit.
void UnityVectorDraw::begin_frame() {
    // The size given to OvSetResolution, whatever the page's.
    if (context_)
        nvgBeginFrame(context_, static_cast<float>(window_.resolution().width),
                      static_cast<float>(window_.resolution().height), 1.0f);
}

void UnityVectorDraw::end_frame() {
    if (context_) nvgEndFrame(context_);
}

void UnityVectorDraw::save() {
    if (context_) nvgSave(context_);
}

void UnityVectorDraw::restore() {
    if (context_) nvgRestore(context_);
}

void UnityVectorDraw::begin_path() {
    if (context_) nvgBeginPath(context_);
}

void UnityVectorDraw::close_path() {
    if (context_) nvgClosePath(context_);
}

void UnityVectorDraw::move_to(float x, float y) {
    if (context_) nvgMoveTo(context_, x, y);
}

void UnityVectorDraw::line_to(float x, float y) {
    if (!context_) return;
    // nanovg drops a line point when no subpath is open, so the first line of an empty path opens
    // one at its own end. After begin_path, line_to(10, 20) then line_to(30, 20) draws from 10, 20
    // to 30, 20.
    if (nvgHookCommandCount(context_) == 0) nvgMoveTo(context_, x, y);
    nvgLineTo(context_, x, y);
}

void UnityVectorDraw::bezier_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    if (context_) nvgBezierTo(context_, c1x, c1y, c2x, c2y, x, y);
}

void UnityVectorDraw::quad_to(float cx, float cy, float x, float y) {
    if (context_) nvgQuadTo(context_, cx, cy, x, y);
}

// The library turns a radius and an angle into a count of segments, which an infinite value would overflow.
void UnityVectorDraw::arc(float cx, float cy, float radius, float start, float end, bool anticlockwise) {
    if (!context_ || radius == 0 || !all_finite({cx, cy, radius, start, end})) return;
    nvgArc(context_, cx, cy, radius, start, end, anticlockwise ? NVG_CCW : NVG_CW);
}

void UnityVectorDraw::arc_to(float x1, float y1, float x2, float y2, float radius) {
    if (context_ && radius != 0 && all_finite({x1, y1, x2, y2, radius}))
        nvgArcTo(context_, x1, y1, x2, y2, radius);
}

void UnityVectorDraw::rect(const Rect& rect) {
    if (context_ && !has_no_area(rect)) nvgRect(context_, rect.x, rect.y, rect.width, rect.height);
}

void UnityVectorDraw::fill() {
    if (context_) nvgFill(context_);
}

void UnityVectorDraw::stroke() {
    if (context_) nvgStroke(context_);
}

// nanovg holds one path per context, outside what save and restore cover, so this, stroke_rect and
// clear_rect replace a path that was being built.
void UnityVectorDraw::fill_rect(const Rect& rect) {
    if (!context_ || has_no_area(rect)) return;
    nvgBeginPath(context_);
    nvgRect(context_, rect.x, rect.y, rect.width, rect.height);
    nvgFill(context_);
}

void UnityVectorDraw::stroke_rect(const Rect& rect) {
    if (!context_ || has_no_area(rect)) return;
    nvgBeginPath(context_);
    // A gradient stroke paint strokes rectangles in its inner colour.
    nvgStrokeColor(context_, nvgHookState(context_)->stroke.innerColor);
    nvgRect(context_, rect.x, rect.y, rect.width, rect.height);
    nvgStroke(context_);
}

void UnityVectorDraw::clear_rect(const Rect& rect) {
    if (!context_ || has_no_area(rect)) return;
    nvgSave(context_);
    // Copying replaces the pixels with transparent ones. Under the usual blending a transparent
    // fill would change nothing.
    nvgGlobalCompositeOperation(context_, NVG_COPY);
    nvgFillColor(context_, nvgRGBAf(0, 0, 0, 0));
    nvgBeginPath(context_);
    nvgRect(context_, rect.x, rect.y, rect.width, rect.height);
    nvgFill(context_);
    // Brings back the caller's fill paint and composite operation, both overwritten above.
    nvgRestore(context_);
}

void UnityVectorDraw::scale(float x, float y) {
    if (context_) nvgScale(context_, x, y);
}

void UnityVectorDraw::translate(float x, float y) {
    if (context_) nvgTranslate(context_, x, y);
}

// The angle is in radians, as nanovg expects.
void UnityVectorDraw::rotate(float angle) {
    if (context_) nvgRotate(context_, angle);
}

// nvgTransform multiplies into the current transform and does not replace it: after scale(2, 2), a
// translation of 10 moves by 20.
void UnityVectorDraw::set_transform(const Matrix2D& m) {
    if (context_) nvgTransform(context_, m.a, m.b, m.c, m.d, m.tx, m.ty);
}

void UnityVectorDraw::set_fill_color(float r, float g, float b, float a) {
    if (context_) nvgFillColor(context_, color_of(r, g, b, a));
}

void UnityVectorDraw::set_stroke_color(float r, float g, float b, float a) {
    if (context_) nvgStrokeColor(context_, color_of(r, g, b, a));
}

void UnityVectorDraw::set_line_width(float width) {
    if (context_) nvgStrokeWidth(context_, width);
}

// The number reaches nanovg unchanged, so it must be one of the library's own, such as NVG_BUTT,
// NVG_ROUND or NVG_SQUARE. The same holds for set_line_join and set_composite_operation with their
// own constants.
void UnityVectorDraw::set_line_cap(uint32_t cap) {
    if (context_) nvgLineCap(context_, static_cast<int>(cap));
}

void UnityVectorDraw::set_line_join(uint32_t join) {
    if (context_) nvgLineJoin(context_, static_cast<int>(join));
}

void UnityVectorDraw::set_global_alpha(float alpha) {
    if (context_) nvgGlobalAlpha(context_, alpha);
}

void UnityVectorDraw::set_composite_operation(uint32_t operation) {
    if (context_) nvgGlobalCompositeOperation(context_, static_cast<int>(operation));
}

// Starts a new gradient in the current state's fill paint, with no stops. add_gradient_stop writes
// to the same paint, so it has to follow within the same save level.
void UnityVectorDraw::set_gradient(const float (&values)[6], GradientKind kind) {
    if (!context_) return;
    NVGpaint& paint = nvgHookState(context_)->fill;
    // The stops give the colours. Opaque white colours carry the global alpha alone, which the library
    // multiplies in when it fills, so that a host can fade the gradient by them.
    paint.innerColor = paint.outerColor = nvgRGBAf(1, 1, 1, 1);
    // nvgFillPaint would multiply the current transform into the paint; writing the paint directly
    // leaves it out.
    nvgTransformIdentity(paint.xform);
    paint.extent[0] = paint.extent[1] = 0;
    paint.radius = 0;
    paint.feather = 1;
    paint.nstops = 0;
    paint.gradientKind = static_cast<int>(kind);
    std::copy(std::begin(values), std::end(values), paint.gradientValues);
}

void UnityVectorDraw::add_gradient_stop(float offset, float r, float g, float b, float a) {
    if (!context_) return;
    NVGpaint& paint = nvgHookState(context_)->fill;
    // The count is the index of the next free slot, so a stop past OV_MAX_GRADIENT_STOPS is
    // dropped and the earlier ones stay.
    if (paint.nstops < 0 || paint.nstops >= OV_MAX_GRADIENT_STOPS) return;
    paint.stopOffsets[paint.nstops] = offset;
    // Stored as given, without the division by 255 that color_of makes.
    const float color[4] = {r, g, b, a};
    std::copy(std::begin(color), std::end(color), paint.stopColors[paint.nstops]);
    ++paint.nstops;
}

void UnityVectorDraw::set_font(FontHandle font, int32_t size, float line_height) {
    if (!context_) return;
    nvgFontFaceId(context_, static_cast<int>(font));
    nvgFontSize(context_, static_cast<float>(size));
    // nanovg takes the line height as a factor, not in pixels.
    nvgTextLineHeight(context_, line_height);
}

void UnityVectorDraw::fill_text(float x, float y, const char* text, float letter_spacing) {
    if (!context_) return;
    // Set for each text because the spacing comes with the call and would otherwise carry over
    // from the last one.
    nvgTextLetterSpacing(context_, letter_spacing);
    // Half a surrogate pair has no valid UTF-8 form, so such halves are replaced first, with
    // host_text_ as working room. Null text is passed on as null.
    draw_text_geometry(context_, x, y, text ? replace_lone_surrogates(text, host_text_) : text, text_params_,
                       getVectorCallbacks().text_geometry);
}

// Gives the same result as fill_text with the same arguments.
void UnityVectorDraw::stroke_text(float x, float y, const char* text, float letter_spacing) {
    fill_text(x, y, text, letter_spacing);
}

void UnityVectorDraw::draw_canvas_image(uint32_t texture_id, const Rect& destination, const Matrix2D& matrix,
                                        const Rect& source, Size image_size, bool record) {
    // Handled before the context is checked, because a recorded image does not need one.
    if (record) {
        window_.draw_render_target(texture_id, matrix, destination, image_size);
        return;
    }
    if (!context_) return;
    const auto [dx, dy, dw, dh] = destination;
    nvgSave(context_);
    if (matrix.tx != 0 || matrix.ty != 0)
        nvgTransform(context_, matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty);
    nvgBeginPath(context_);
    // These starting values stretch the whole image over the destination, and they stand when the
    // source has no size, which also avoids dividing by zero.
    float ox = dx, oy = dy, ew = dw, eh = dh, fill_width = dw, fill_height = dh;
    if (source.width > 0 && source.height > 0) {
        // Places the whole image so that its source part lands on the destination. With an image
        // 200 wide, a source at x 180 of width 50 and a destination at 0 of width 100, sx is 2, ox
        // is -360 and ew is 400.
        const float sx = dw / source.width, sy = dh / source.height;
        ox = dx - sx * source.x;
        oy = dy - sy * source.y;
        ew = sx * image_size.width;
        eh = sy * image_size.height;
        // Stops at the image's right and bottom edges. In the example above, 400 - 360 leaves 40
        // of the 100, which are the 20 existing source pixels doubled.
        fill_width = std::min(dw, ew + ox - dx);
        fill_height = std::min(dh, eh + oy - dy);
    }
    nvgRect(context_, dx, dy, fill_width, fill_height);
    // Set after the matrix, since nvgFillPaint takes in the transform current at that moment; the
    // image then moves with its rectangle.
    nvgFillPaint(context_, nvgImagePattern(context_, ox, oy, ew, eh, 0, static_cast<int>(texture_id), 1));
    nvgFill(context_);
    nvgRestore(context_);
}

}  // namespace orvane::unityPlugin
