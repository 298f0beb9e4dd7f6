// The 2D context of a canvas. It draws nothing itself: it keeps the drawing state and records each call as a
// command (canvas_commands.h), which the canvas replays once per painted frame. Host thread only.
#pragma once

#include <array>
#include <string>

#include "common/public/km_object.h"
#include "core/html/canvas/CanvasGradient.h"
#include "core/html/canvas/canvas_commands.h"
#include "core/html/document/paint_types.h"
#include "core/script/CallStack.h"
#include "core/script/EventTarget.h"

namespace orvane {

class H5Document;
class H5ElementCanvas;

// The values are those of the command stream.
struct CanvasState {
    float line_width = 1;
    uint32_t line_cap = 0;   // butt
    uint32_t line_join = 4;  // miter
    CanvasColor stroke_color;
    CanvasColor fill_color;
    uint32_t composite_operation = 0;  // source-over
    float global_alpha = 1;
    ObjectPtr<CanvasGradient> fill_gradient;
    const FontRecord* font = nullptr;  // Of the document's font cache.
    float line_height = 1;             // Sent with the font.
    uint32_t text_align = 1;           // left
    uint32_t text_baseline = 64;       // alphabetic
};

class RenderingContext final : public EventTarget {
public:
    OV_SCRIPT_CLASS(RenderingContext);

    static constexpr int kMaxStates = 32;

    RenderingContext(H5Document* document, H5ElementCanvas* canvas);

    // The canvas clears this when it goes, and the context then measures nothing.
    void forget_canvas() { canvas_ = nullptr; }
    H5ElementCanvas* get_canvas() const { return canvas_; }

    CanvasCommandBuffer& commands() { return commands_; }
    // After each replay: the next fill or stroke sends the state again.
    void mark_state_dirty() { state_dirty_ = true; }
    const CanvasState& state() const { return states_[state_count_ - 1]; }
    int state_count() const { return state_count_; }

    // ---- Script ----

    void set_line_width(float width);
    void set_global_alpha(float alpha);
    std::string get_fill_style() const;
    std::string get_stroke_style() const;
    void set_fill_style(JSContext* ctx, JSValueConst value);
    void set_stroke_style(std::string text);
    void set_font(std::string_view text);
    std::string_view get_line_cap() const;
    void set_line_cap(std::string_view text);
    std::string_view get_line_join() const;
    void set_line_join(std::string_view text);
    std::string_view get_composite_operation() const;
    void set_composite_operation(std::string_view text);
    std::string_view get_text_align() const;
    void set_text_align(std::string_view text);
    std::string_view get_text_baseline() const;
    void set_text_baseline(std::string_view text);

    // These draw with the state, and so send it again first after a replay, as fill and stroke do.
    void fill() { flush_state(), commands_.record<CanvasCommand::Fill>(); }
    void fill_rect(float x, float y, float width, float height) {
        flush_state(), commands_.record<CanvasCommand::FillRect>(x, y, width, height);
    }
    void stroke_rect(float x, float y, float width, float height) {
        flush_state(), commands_.record<CanvasCommand::StrokeRect>(x, y, width, height);
    }
    void stroke() { flush_state(), commands_.record<CanvasCommand::Stroke>(); }
    void save();
    void restore();
    void fill_text(std::string text, float x, float y) { record_text(text, x, y, CanvasCommand::FillText); }
    void stroke_text(std::string text, float x, float y) {
        record_text(text, x, y, CanvasCommand::StrokeText);
    }
    ObjectPtr<TexMetr> measure_text(std::string text) const;
    int draw_image(script::CallStack& frame);

    static ObjectPtr<CanvasGradient> create_gradient(CanvasGradient::Kind kind,
                                                     const CanvasGradient::Geometry& g);

private:
    CanvasState& current() { return states_[state_count_ - 1]; }
    void record_text(std::string_view text, float x, float y, CanvasCommand code);
    void record_gradient(const CanvasGradient& gradient);
    // The state's font, which it must have.
    void record_font(const CanvasState& state);
    // Sends what a replay's fresh frame has forgotten, once after each replay. The transform stays unsent:
    // each replay starts from the identity.
    void flush_state();

    WeakPtr<H5Document> document_;
    H5ElementCanvas* canvas_;
    std::array<CanvasState, kMaxStates> states_{};
    int state_count_ = 1;
    bool state_dirty_ = false;
    CanvasCommandBuffer commands_;
};

}  // namespace orvane
