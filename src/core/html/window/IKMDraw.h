// The interface through which a page window measures text and paints. The host's window object implements
// it. Host thread only.
#pragma once

#include <functional>
#include <string_view>

#include "common/public/km_object.h"
#include "core/html/document/paint_types.h"

namespace orvane {

class Handler;
class SlotAttachment;
class VectorDraw;

// An @font-face rule.
struct WebFontRequest {
    std::string_view url;
    std::string_view family;
    std::string_view weight;
    std::string_view style;
};

class IKMDraw {
public:
    // Lets the host overwrite the fields it knows.
    virtual void query_texture_formats(HostCapabilities& capabilities) = 0;
    virtual void set_cursor(std::string_view name) = 0;

    // An image without a texture yet. `name` is its address, if it has one.
    virtual ObjectPtr<ImageHandler> create_image(std::string_view name) = 0;
    virtual ObjectPtr<SlotAttachment> create_slot_attachment(std::string_view name) = 0;

    // ---- Fonts ----

    // Makes a host font with the size, weight, decoration and slant that `font` holds, and fills in its
    // handle and metrics.
    virtual void create_font(std::string_view face, FontRecord& font) = 0;
    virtual void delete_font(FontHandle font) = 0;
    // A host that loads web fonts calls `on_loaded`, from any thread, once the family can be created.
    virtual void load_web_font(const WebFontRequest& request, std::function<void()> on_loaded) {}
    virtual float text_width(std::string_view text, FontHandle font) = 0;
    virtual float char_width(char32_t character, FontHandle font) = 0;
    virtual int points_to_pixels(int points) = 0;
    virtual int get_default_font_size() const = 0;
    virtual std::string_view get_default_font_name() const = 0;

    // ---- Painting. Every matrix maps the element's own coordinates to the window's. ----

    virtual void begin_paint(PaintTarget target) {}
    virtual void end_paint(PaintTarget target) {}
    // Input has changed what the viewport shows.
    virtual void resize_viewport(Size size) {}

    // Every push is matched by its pop within one paint.
    virtual void push_clip(PaintTarget target, DrawId id, const Matrix2D& matrix, const Rect& rect) = 0;
    void push_clip_box(PaintTarget target, DrawId id, const ClipBox& clip) {
        push_clip(target, id, clip.matrix, clip.rect);
    }
    virtual void pop_clip(PaintTarget target) = 0;
    virtual void push_group(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) = 0;
    virtual void pop_group(PaintTarget target) = 0;
    virtual void push_layer(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) = 0;
    virtual void pop_layer(PaintTarget target) = 0;
    virtual void push_slot(PaintTarget target, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                           const Rect& rect) = 0;
    virtual void pop_slot(PaintTarget target) = 0;

    virtual void draw_rect(PaintTarget target, DrawId id, const Matrix2D& matrix, const Rect& rect,
                           WebColor color, const CornerRadii& radii) = 0;
    // The edges of `borders`; its image is not looked at.
    virtual void draw_border(PaintTarget target, DrawId id, const Matrix2D& matrix,
                             const BorderPaint& borders, const Rect& box) = 0;
    virtual void draw_box_shadow(PaintTarget target, DrawId id, const Matrix2D& matrix,
                                 const BoxShadowPaint& shadow) = 0;
    // Backgrounds, border images and plain images alike. The image must be valid.
    virtual void draw_image(PaintTarget target, DrawId id, const Matrix2D& matrix,
                            const ImageDraw& image) = 0;
    virtual void draw_text(PaintTarget target, DrawId id, const Matrix2D& matrix, std::string_view text,
                           const TextPaint& paint) = 0;
    virtual void draw_line(PaintTarget target, DrawId id, const Matrix2D& matrix, const LinePaint& line) = 0;

    // Canvas drawing; null when the host draws no canvas.
    virtual VectorDraw* vector_draw() { return nullptr; }

    // ---- Runs of records that a later frame takes again; a draw interface that keeps none ignores them ----

    // Opens a run at the next record. `context` is the digest of what the page paints it under.
    virtual RunStart start_run(std::uint32_t /*context*/) { return {}; }
    // Closes the run that `start` opened. One that holds content that may change by itself is no run.
    virtual void end_run(RecordRun& run, const RunStart& /*start*/) { run = {}; }
    // Takes `run` again from the last frame, when the next records are to go where it lay then and it was
    // painted under the same context; otherwise records nothing and gives false.
    virtual bool repeat_run(RecordRun& /*run*/, std::uint32_t /*context*/) { return false; }
    // What is drawn now may change while the page does not: an image, a canvas, a slot, a video, vector
    // drawing, or an image that is not ready yet.
    virtual void note_unsteady() {}

protected:
    ~IKMDraw() = default;
};

}  // namespace orvane
