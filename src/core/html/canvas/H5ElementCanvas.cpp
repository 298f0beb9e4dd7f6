/*
 * Turns the drawing calls recorded by the 2D context into pixels on a host render target and shows
 * that target as the element's content. Script fills the context's command buffer between paints;
 * the document's paint signal then runs render_frame, which replays the buffer into the target,
 * and paint_children puts the target on the page. Whichever method first needs the target makes
 * it, and its first frame only clears it. The drawing-buffer size comes from the width and height
 * attributes, while the layout box comes from the styles, so the two can differ.
 */
#include "core/html/canvas/H5ElementCanvas.h"

#include "common/public/Profiler.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/document/VectorDraw.h"
#include "core/html/layout/PaintContext.h"
#include "core/script/ClassBuilder.h"
#include "platform/utf.h"

namespace orvane {
namespace {

// Cuts the fraction off, so "300.7px" gives 300. A text that parses without units gives 0, and a
// side of 0 keeps get_framebuffer from making a target.
int32_t length_of(std::string_view text) {
    const H5CssLength length = H5CssLength::fromString(text);
    return length.has_units() ? truncate_to_int(length.value) : 0;
}

}  // namespace

OV_BIND_CLASS(H5ElementCanvas, H5ElementTag, "H5ElementCanvas") {
    members.method<&H5ElementCanvas::get_context>("getContext")
        .accessor<&H5ElementCanvas::canvas_width, &H5ElementCanvas::set_canvas_width>("width")
        .accessor<&H5ElementCanvas::canvas_height, &H5ElementCanvas::set_canvas_height>("height")
        .method<&H5ElementCanvas::to_data_url>("toDataURL", 1);
}

H5ElementCanvas::H5ElementCanvas(H5Document* document) : H5ElementTag(document) {
    add_kind(kKindBit);
    enable_measure();
    set_dirty(Dirty::RenderStyles);
    // These texts agree with the field defaults of 300 and 150, so nothing has to be parsed or
    // refreshed here.
    store_attribute(atoms::kWidth, "300px");
    store_attribute(atoms::kHeight, "150px");
    context_ = make_object<RenderingContext>(document, this);
    if (document) {
        // The signal holds the element weakly, so being connected does not keep it alive; the lock
        // then keeps it alive for the length of one render_frame.
        frame_callback_ = document->on_paint.connect([canvas = WeakPtr<H5ElementCanvas>(this)](PaintTarget) {
            if (const ObjectPtr<H5ElementCanvas> alive = canvas.lock()) alive->render_frame();
        });
    }
}

H5ElementCanvas::~H5ElementCanvas() {
    // Script may still hold the context after the element is gone, and the context's pointer back
    // is a plain one, so it is cleared before anything else, even without a document.
    context_->forget_canvas();
    H5Document* document = get_document();
    if (!document) return;
    document->on_paint.disconnect(frame_callback_);
    VectorDraw* draw = vector_draw();
    if (draw && framebuffer_ && framebuffer_->isValid()) {
        // Unbound first, so that the target is not the current one while it is deleted.
        draw->bind_framebuffer(nullptr);
        draw->delete_framebuffer(framebuffer_.get());
    }
}

VectorDraw* H5ElementCanvas::vector_draw() const {
    H5DocumentContainer* container = get_container();
    return container ? container->vector_draw() : nullptr;
}

ObjectPtr<RenderingContext> H5ElementCanvas::get_context(std::string type) {
    return type == "2d" ? context_ : nullptr;
}

// ---- Size ----

void H5ElementCanvas::set_size(Atom name, std::string_view text) {
    std::string copy(text);  // The view may be the attribute's own.
    store_attribute(name, copy);
    // The layout is refreshed after the new text is stored. The integer side is taken from the
    // copy, because storing may have replaced what `text` points at.
    refresh_size();
    (name == atoms::kWidth ? canvas_width_ : canvas_height_) = length_of(copy);
}

void H5ElementCanvas::set_attribute(Atom name, AttributeValue value) {
    H5ElementTag::set_attribute(name, value);
    if ((name == atoms::kWidth || name == atoms::kHeight) && value) set_size(name, *value);
}

void H5ElementCanvas::parse_attributes() {
    H5ElementTag::parse_attributes();
    for (Atom name : {atoms::kWidth, atoms::kHeight}) {
        const std::string_view text = get_attribute(name);
        // An absent or empty attribute leaves the side as it was, which is 300 or 150 on a fresh
        // element.
        if (!text.empty()) (name == atoms::kWidth ? canvas_width_ : canvas_height_) = length_of(text);
    }
}

// The limits offered by the layout are ignored: the styles alone decide, and a side without units
// counts as 0.
Size H5ElementCanvas::on_measure(float, MeasureMode, float, MeasureMode) {
    const auto side = [](const H5CssLength& length) { return length.has_units() ? length.value : 0; };
    return {side(get_styles().width), side(get_styles().height)};
}

// ---- Drawing ----

FrameBufferHandler* H5ElementCanvas::get_framebuffer() {
    if (!framebuffer_ && canvas_width_ >= 1 && canvas_height_ >= 1) {
        if (VectorDraw* draw = vector_draw()) {
            framebuffer_ = draw->create_framebuffer(canvas_width_, canvas_height_);
            // Set only when the host really gave a target. After a failure framebuffer_ stays
            // null, and the next call tries again.
            needs_clear_ = framebuffer_ != nullptr;
        }
    }
    return framebuffer_.get();
}

void H5ElementCanvas::render_frame() {
    OV_PROFILE_ZONE("orvane::H5ElementCanvas::render_frame");
    FrameBufferHandler* target = get_framebuffer();
    VectorDraw* draw = vector_draw();
    CanvasCommandBuffer& commands = context_->commands();
    if (!target || !target->isValid() || !draw) {
        // Nothing can ever show these.
        if (!target || !target->isValid()) commands.clear();
        return;
    }
    if (needs_clear_) {
        // The first frame only clears; what was recorded meanwhile waits for the next.
        draw->bind_framebuffer(target);
        draw->begin_frame();
        draw->clear_rect({0, 0, float(canvas_width_), float(canvas_height_)});
        needs_clear_ = false;
        draw->end_frame();
        draw->bind_framebuffer(nullptr);
        return;
    }
    // With nothing new no frame is begun, and the target keeps the pixels it has.
    if (commands.bytes().empty()) return;
    draw->bind_framebuffer(target);
    draw->begin_frame();
    // The frame just begun starts without the old drawing state, so the first drawing call
    // recorded after this replay must send the state again.
    context_->mark_state_dirty();
    // path_open_ lives in the element and so outlasts the frame: after a beginPath at the end of
    // this replay, a moveTo that opens the next one does not begin another path.
    replay_canvas_commands(commands.bytes(), *draw, path_open_);
    // Cleared only now, because the replay reads straight from the buffer's bytes.
    commands.clear();
    draw->end_frame();
    draw->bind_framebuffer(nullptr);
}

void H5ElementCanvas::paint_children(PaintContext& context) {
    FrameBufferHandler* target = get_framebuffer();
    VectorDraw* draw = vector_draw();
    if (!target || !target->isValid() || !draw) return;
    // At the drawing-buffer size, whatever the box.
    const Size size{float(canvas_width_), float(canvas_height_)};
    draw->draw_canvas_image(static_cast<uint32_t>(target->getId()), {0, 0, size.width, size.height},
                            getGlobalMatrix(), {}, size, true);
}

uint32_t H5ElementCanvas::render_target_id() {
    const FrameBufferHandler* target = get_framebuffer();
    return target && target->isValid() ? static_cast<uint32_t>(target->getId()) : 0;
}

float H5ElementCanvas::measure_text(const FontRecord* font, std::string_view text) const {
    H5DocumentContainer* container = get_container();
    if (!get_document() || !container) return 0;
    if (!font) font = get_font();
    // An element that was never styled has no host font yet.
    if (!font || font->handle == 0) return 0;
    return container->measure_text_width(utf8_to_utf32(text), font->handle, 0, true);
}

int H5ElementCanvas::to_data_url(script::CallStack& frame) {
    const std::string type = script::is_string(frame.arg(0)) ? frame.get_string_arg(0) : "image/png";
    float quality = 0;
    if (script::is_number(frame.arg(1))) quality = std::clamp(frame.get_float_arg(1), 0.0f, 1.0f);
    // Reads the field and not get_framebuffer, so asking for the data never makes a target;
    // without one the call gives no result.
    if (!framebuffer_ || !framebuffer_->isValid()) return 0;
    // A counted reference, so the target that made the text is also there to free it, whatever
    // happens to the element in between.
    const ObjectPtr<FrameBufferHandler> target = framebuffer_;
    const char* text = target->to_data_url(type.c_str(), quality);
    const int results = frame.set_result(text);
    if (text) target->free_data_url(text);
    return results;
}

}  // namespace orvane
