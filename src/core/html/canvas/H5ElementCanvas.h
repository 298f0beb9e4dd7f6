// The canvas element. It owns a 2D context, keeps a render target of its drawing-buffer size on the host,
// replays the context's new commands into it once per painted frame, and paints the target as its content.
// The target keeps its pixels: each frame draws only what was recorded since the last. Host thread only.
#pragma once

#include "common/public/Signal.h"
#include "core/helper/image/FrameBufferHandler.h"
#include "core/html/canvas/RenderingContext.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class VectorDraw;

class H5ElementCanvas final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Canvas;
    OV_SCRIPT_CLASS(H5ElementCanvas);

    explicit H5ElementCanvas(H5Document* document);
    ~H5ElementCanvas() override;

    // The same context every time for exactly "2d", else null.
    ObjectPtr<RenderingContext> get_context(std::string type);
    RenderingContext& context() const { return *context_; }
    int32_t canvas_width() const { return canvas_width_; }
    int32_t canvas_height() const { return canvas_height_; }
    void set_canvas_width(std::string text) { set_size(atoms::kWidth, text); }
    void set_canvas_height(std::string text) { set_size(atoms::kHeight, text); }

    // In `font`, or without one in the element's own; 0 once the document is gone.
    float measure_text(const FontRecord* font, std::string_view text) const;
    // The host's render target, made first when it can be; 0 when there is none.
    uint32_t render_target_id();
    int to_data_url(script::CallStack& frame);

    // Runs before each paint of the window.
    void render_frame();

    void set_attribute(Atom name, AttributeValue value) override;
    void parse_attributes() override;
    Size on_measure(float, MeasureMode, float, MeasureMode) override;
    // Fallback content is not shown: the drawing is.
    void paint_children(PaintContext& context) override;

private:
    VectorDraw* vector_draw() const;
    // Made once, when both sides are at least 1; it keeps that size.
    FrameBufferHandler* get_framebuffer();
    void set_size(Atom name, std::string_view text);

    ObjectPtr<RenderingContext> context_;
    ObjectPtr<FrameBufferHandler> framebuffer_;
    int32_t canvas_width_ = 300;
    int32_t canvas_height_ = 150;
    bool path_open_ = false;
    bool needs_clear_ = false;
    int frame_callback_ = kNotConnected;
};

}  // namespace orvane
