/*
 * Keeps the 2D drawing state and writes every drawing call into a command buffer for a later
 * replay. A setter changes the top of a small state stack and, except for text alignment and
 * baseline, records the change at once. Calls that draw with the state go through flush_state,
 * which repeats the whole state the first time after a replay, since each replay starts a fresh
 * frame. Path and transform calls are recorded directly. Images go into the stream as host ids and
 * gradients as copies of their stops, so the stream does not point back at script objects.
 */
#include "core/html/canvas/RenderingContext.h"

#include <cmath>
#include <cstdio>

#include "core/html/canvas/H5ElementCanvas.h"
#include "core/html/css/H5CssLength.h"
#include "core/html/css/H5Style.h"
#include "core/html/css/WebColor.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/media/H5ElementImage.h"
#include "core/html/media/H5ElementVideo.h"
#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

// Pairs a script keyword with its number in the command stream. look_up goes from text to number
// for the setters, name_of from number to text for the getters.
struct Keyword {
    std::string_view name;
    uint32_t value;
};

// The first row also serves as the answer of name_of for a number that no row has.
constexpr Keyword kLineCaps[] = {{"butt", 0}, {"round", 1}, {"square", 2}};
constexpr Keyword kLineJoins[] = {{"round", 1}, {"bevel", 3}, {"miter", 4}};
constexpr Keyword kCompositeOperations[] = {{"source-over", 0},
                                            {"source-in", 1},
                                            {"source-out", 2},
                                            {"source-atop", 3},
                                            {"destination-over", 4},
                                            {"destination-in", 5},
                                            {"destination-out", 6},
                                            {"destination-atop", 7},
                                            {"lighter", 8},
                                            {"copy", 9},
                                            {"xor", 10}};
// Other texts give the first row's value.
constexpr Keyword kTextAligns[] = {{"left", 1}, {"center", 2}, {"right", 4}};
// Each alignment and baseline has a bit of its own (1, 2, 4 and 8, 16, 32, 64), because
// record_text joins the two into one operand. Center with middle is 2 | 16 = 18.
constexpr Keyword kTextBaselines[] = {{"alphabetic", 64}, {"top", 8}, {"middle", 16}, {"bottom", 32}};

// Case-sensitive; `value` stays as it is for an unknown text.
template <size_t N>
void look_up(const Keyword (&table)[N], std::string_view text, uint32_t& value) {
    // The caller decides what an unknown text means by what `value` holds beforehand. Line caps,
    // joins and composite operations pass the current value and so keep it; the two text setters
    // put the first row's value in first and so fall back to it.
    for (const Keyword& row : table) {
        if (row.name == text) value = row.value;
    }
}

// Gives a view of a string literal in the table, which stays valid for the whole run of the
// program.
template <size_t N>
std::string_view name_of(const Keyword (&table)[N], uint32_t value) {
    for (const Keyword& row : table) {
        if (row.value == value) return row.name;
    }
    return table[0].name;
}

// The components stay in the range of 0 to 255 that the stream uses; the replay scales gradient
// stops down itself.
CanvasColor color_of(std::string_view text) {
    const WebColor color = WebColor::from_string(text);
    return {float(color.red), float(color.green), float(color.blue), float(color.alpha)};
}

// %f writes six decimals, so a red component of 255 reads back as "255.000000" and not in the form
// script may have set.
std::string rgba_text(const CanvasColor& c) {
    char text[160];
    std::snprintf(text, sizeof(text), "rgba(%f,%f,%f,%f)", c.r, c.g, c.b, c.a);
    return text;
}

// The shared recorder for calls that need no state beforehand. It does not call flush_state, so
// after a replay these commands may stand in the stream ahead of the repeated state, which is sent
// by the next call that draws with it.
template <CanvasCommand Code, class... Floats>
void record_path(RenderingContext& context, Floats... values) {
    context.commands().record<Code>(values...);
}

}  // namespace

OV_BIND_CLASS(RenderingContext, EventTarget, "RenderingContext") {
    using C = CanvasCommand;
    using Self = RenderingContext;
    using Kind = CanvasGradient::Kind;
    // The font has no getter. drawImage is bound with the raw call frame, because the number of
    // arguments given decides what they mean.
    members.accessor<&Self::get_canvas>("canvas")
        .accessor<[](Self& self) { return self.state().line_width; }, &Self::set_line_width>("lineWidth")
        .accessor<&Self::get_fill_style, &Self::set_fill_style>("fillStyle")
        .accessor<&Self::get_stroke_style, &Self::set_stroke_style>("strokeStyle")
        .accessor<nullptr, &Self::set_font>("font")
        .accessor<&Self::get_line_cap, &Self::set_line_cap>("lineCap")
        .accessor<&Self::get_line_join, &Self::set_line_join>("lineJoin")
        .accessor<[](Self& self) { return self.state().global_alpha; }, &Self::set_global_alpha>(
            "globalAlpha")
        .accessor<&Self::get_composite_operation, &Self::set_composite_operation>("globalCompositeOperation")
        .accessor<&Self::get_text_align, &Self::set_text_align>("textAlign")
        .accessor<&Self::get_text_baseline, &Self::set_text_baseline>("textBaseline")
        .method<&record_path<C::BeginPath>>("beginPath")
        .method<&record_path<C::ClosePath>>("closePath")
        .method<&record_path<C::MoveTo, float, float>>("moveTo")
        .method<&record_path<C::LineTo, float, float>>("lineTo")
        .method<&Self::stroke>("stroke")
        .method<&Self::fill>("fill")
        .method<[](Self& self, float x, float y, float radius, float start, float end,
                   int32_t anticlockwise) {
            // The last operand is an integer flag, so this call is written out instead of using a
            // list of floats.
            self.commands().record<C::Arc>(x, y, radius, start, end, anticlockwise);
        }>("arc")
        .method<&record_path<C::ArcTo, float, float, float, float, float>>("arcTo")
        .method<&Self::stroke_rect>("strokeRect")
        .method<&Self::fill_rect>("fillRect")
        .method<&record_path<C::ClearRect, float, float, float, float>>("clearRect")
        .method<&record_path<C::Rect, float, float, float, float>>("rect")
        .method<&Self::draw_image>("drawImage", 9)
        .method<&Self::fill_text>("fillText")
        .method<&Self::stroke_text>("strokeText")
        .method<&Self::save>("save")
        .method<&Self::restore>("restore")
        .method<&Self::measure_text>("measureText")
        .method<&record_path<C::BezierCurveTo, float, float, float, float, float, float>>("bezierCurveTo")
        .method<&record_path<C::QuadraticCurveTo, float, float, float, float>>("quadraticCurveTo")
        .method<&record_path<C::Scale, float, float>>("scale")
        .method<&record_path<C::Translate, float, float>>("translate")
        .method<&record_path<C::Rotate, float>>("rotate")
        .method<&record_path<C::SetTransform, float, float, float, float, float, float>>("setTransform")
        .method<[](float x0, float y0, float x1, float y1) {
            // The zeros fill the radius slots r0 and r1. All three kinds share one geometry of six
            // numbers, in the order x0, y0, r0, x1, y1, r1.
            return create_gradient(Kind::Linear, {x0, y0, 0, x1, y1, 0});
        }>("createLinearGradient")
        .method<[](float x0, float y0, float r0, float x1, float y1, float r1) {
            return create_gradient(Kind::Radial, {x0, y0, r0, x1, y1, r1});
        }>("createRadialGradient")
        .method<[](float start, float x, float y) {
            // A conic gradient has no radius, so its start angle travels in the r0 slot;
            // record_gradient takes it from there.
            return create_gradient(Kind::Conic, {x, y, start});
        }>("createConicGradient");
}

RenderingContext::RenderingContext(H5Document* document, H5ElementCanvas* canvas)
    : document_(document), canvas_(canvas) {}

// ---- State ----

// NaN is kept, and the drawing ignores it; an infinity would reach it.
void RenderingContext::set_line_width(float width) {
    if (width < 0 || std::isinf(width)) return;
    current().line_width = width;
    commands_.record<CanvasCommand::LineWidth>(width);
}

// Negative and infinite values leave the state and the stream untouched. NaN passes, since it
// fails both tests.
void RenderingContext::set_global_alpha(float alpha) {
    if (alpha < 0 || std::isinf(alpha)) return;
    current().global_alpha = alpha;
    commands_.record<CanvasCommand::GlobalAlpha>(alpha);
}

// Gives the last colour even while a gradient is the fill, because setting a gradient leaves
// fill_color alone.
std::string RenderingContext::get_fill_style() const {
    return rgba_text(state().fill_color);
}

std::string RenderingContext::get_stroke_style() const {
    return rgba_text(state().stroke_color);
}

// Takes a colour text or a gradient object; any other value changes nothing.
void RenderingContext::set_fill_style(JSContext* ctx, JSValueConst value) {
    if (script::is_string(value)) {
        CanvasState& state = current();
        state.fill_color = color_of(script::from_script<std::string>(ctx, value));
        // Without this, flush_state would send the old gradient after the new colour, and the
        // gradient would come back after the next replay.
        state.fill_gradient.reset();
        commands_.record<CanvasCommand::FillColor>(state.fill_color);
        return;
    }
    CanvasGradient* gradient = script::find_native<CanvasGradient>(value);
    if (!gradient || !gradient->is_valid()) return;
    // The state holds a counted reference, so the gradient lives on for later flushes even if
    // script drops it. The stream takes a copy of the stops as they are now; stops added
    // afterwards appear when the gradient is next recorded.
    current().fill_gradient = gradient;
    record_gradient(*gradient);
}

void RenderingContext::set_stroke_style(std::string text) {
    current().stroke_color = color_of(text);
    commands_.record<CanvasCommand::StrokeColor>(current().stroke_color);
}

// Resolves a CSS font shorthand into a font record of the document. The document is held weakly,
// and once it is gone the call leaves the state as it was.
void RenderingContext::set_font(std::string_view text) {
    const H5CssFontShorthand font = H5Style::parse_font(text);
    const H5CssLength size = H5CssLength::fromString(font.size);
    // Only a size in px counts; any other unit gives 10 pixels.
    const float pixels = size.unit == CssUnit::Px ? size.value : 10;
    const H5CssLength line_height = H5CssLength::fromString(font.line_height);
    const float line = line_height.has_units() ? line_height.value : 1;
    H5Document* document = document_.get();
    if (!document) return;
    // The font is looked up by whole pixels, never below 0: a size of 12.8px asks for 12.
    const FontRecord& record =
        document->get_font(font.family.empty() ? "sans-serif" : font.family,
                           std::max(0, truncate_to_int(pixels)), font.weight, font.style, "");
    current().font = &record;
    current().line_height = line;
    record_font(current());
}

void RenderingContext::record_font(const CanvasState& state) {
    commands_.record<CanvasCommand::Font>(state.font->handle, static_cast<int32_t>(state.font->size),
                                          state.line_height);
}

std::string_view RenderingContext::get_line_cap() const {
    return name_of(kLineCaps, state().line_cap);
}

// An unknown keyword keeps the current cap, which is then recorded again; that repeats a value but
// changes nothing.
void RenderingContext::set_line_cap(std::string_view text) {
    look_up(kLineCaps, text, current().line_cap);
    commands_.record<CanvasCommand::LineCap>(current().line_cap);
}

std::string_view RenderingContext::get_line_join() const {
    return name_of(kLineJoins, state().line_join);
}

void RenderingContext::set_line_join(std::string_view text) {
    look_up(kLineJoins, text, current().line_join);
    commands_.record<CanvasCommand::LineJoin>(current().line_join);
}

std::string_view RenderingContext::get_composite_operation() const {
    return name_of(kCompositeOperations, state().composite_operation);
}

void RenderingContext::set_composite_operation(std::string_view text) {
    look_up(kCompositeOperations, text, current().composite_operation);
    commands_.record<CanvasCommand::CompositeOperation>(current().composite_operation);
}

std::string_view RenderingContext::get_text_align() const {
    return name_of(kTextAligns, state().text_align);
}

// Nothing is recorded here: record_text sends alignment and baseline with each text, which is also
// why flush_state leaves them out.
void RenderingContext::set_text_align(std::string_view text) {
    current().text_align = kTextAligns[0].value;
    look_up(kTextAligns, text, current().text_align);
}

std::string_view RenderingContext::get_text_baseline() const {
    return name_of(kTextBaselines, state().text_baseline);
}

void RenderingContext::set_text_baseline(std::string_view text) {
    current().text_baseline = kTextBaselines[0].value;
    look_up(kTextBaselines, text, current().text_baseline);
}

// The new top starts as a copy of the old one, so later setters change only the copy. state_count_
// stays between 1 and kMaxStates, which is what lets state() index the entry below it without a
// check.
void RenderingContext::save() {
    if (state_count_ < kMaxStates) {
        states_[state_count_] = states_[state_count_ - 1];
        ++state_count_;
    }
    commands_.record<CanvasCommand::Save>();
}

// The bottom state is never dropped. With a count of 3, the count becomes 2 and entry 2 is reset
// to the defaults; entry 1 is then current.
void RenderingContext::restore() {
    // Dropping the state drops its counted gradient.
    if (state_count_ > 1) states_[--state_count_] = CanvasState();
    commands_.record<CanvasCommand::Restore>();
}

// Writes the operands in the order in which perform unpacks them for the same command. A change to
// one side needs the same change to the other.
void RenderingContext::record_gradient(const CanvasGradient& gradient) {
    const CanvasGradient::Geometry& g = gradient.geometry();
    switch (gradient.kind()) {
        case CanvasGradient::Kind::Linear:
            return commands_.record<CanvasCommand::LinearGradient>(g.x0, g.y0, g.x1, g.y1, &gradient);
        case CanvasGradient::Kind::Radial:
            return commands_.record<CanvasCommand::RadialGradient>(g.x0, g.y0, g.r0, g.x1, g.y1, g.r1,
                                                                   &gradient);
        case CanvasGradient::Kind::Conic:
            return commands_.record<CanvasCommand::ConicGradient>(g.x0, g.y0, g.r0, &gradient);
    }
}

void RenderingContext::flush_state() {
    // The flag is clear until the first replay. Up to then the setters' own commands are all still
    // in the buffer, so nothing has to be repeated.
    if (!state_dirty_) return;
    const CanvasState& s = state();
    commands_.record<CanvasCommand::LineWidth>(s.line_width);
    commands_.record<CanvasCommand::GlobalAlpha>(s.global_alpha);
    commands_.record<CanvasCommand::LineCap>(s.line_cap);
    commands_.record<CanvasCommand::LineJoin>(s.line_join);
    commands_.record<CanvasCommand::FillColor>(s.fill_color);
    // Must come after the fill colour: both set the fill, and the later one wins, as it did when
    // script set the gradient over the colour.
    if (s.fill_gradient && s.fill_gradient->is_valid()) record_gradient(*s.fill_gradient);
    commands_.record<CanvasCommand::StrokeColor>(s.stroke_color);
    commands_.record<CanvasCommand::CompositeOperation>(s.composite_operation);
    // A context whose font was never set has no record to send, and record_font would read through
    // a null pointer.
    if (s.font) record_font(s);
    state_dirty_ = false;
}

// ---- Text ----

void RenderingContext::record_text(std::string_view text, float x, float y, CanvasCommand code) {
    flush_state();
    // Both parts are sent before each text, so a change between two texts needs no command of its
    // own. Left with alphabetic is 1 | 64 = 65.
    commands_.record<CanvasCommand::TextAlign>(state().text_align | state().text_baseline);
    // The stream ends each text at its first zero byte.
    text = text.substr(0, text.find('\0'));
    if (text.empty()) return;
    if (code == CanvasCommand::FillText) {
        commands_.record<CanvasCommand::FillText>(x, y, text);
    } else {
        commands_.record<CanvasCommand::StrokeText>(x, y, text);
    }
}

// Before any font is set, the state's font is null and the canvas measures in the element's own.
// Once the canvas is gone the width is 0.
ObjectPtr<TexMetr> RenderingContext::measure_text(std::string text) const {
    const float width = canvas_ ? canvas_->measure_text(state().font, text) : 0;
    return make_object<TexMetr>(width);
}

// ---- Images and gradients ----

int RenderingContext::draw_image(script::CallStack& frame) {
    H5Element* element = script::arg_to_native<H5Element>(frame.context(), frame.arg(0));
    if (!element) return 0;  // Null, undefined, another object, or a pending "expect object".
    // Reads the eight numbers after the image whatever the call gave. The branches below tell the
    // short forms from the long one by the NaN that stands in the unused places.
    float a[8];
    for (int i = 0; i < 8; ++i) a[i] = frame.get<float>(i + 1);

    CanvasCommand code = CanvasCommand::DrawImage;
    uint32_t id = 0;
    Size size;
    if (auto* canvas = element->as<H5ElementCanvas>()) {
        code = CanvasCommand::DrawCanvas;
        // May make the other canvas's target right now. Only its id is recorded, so what gets
        // drawn is what that target holds when the command is replayed.
        id = canvas->render_target_id();
        size = {static_cast<float>(canvas->canvas_width()), static_cast<float>(canvas->canvas_height())};
    } else {
        // An image's resource, or a video's current picture; without a loaded one nothing is drawn.
        ImageHandler* resource = nullptr;
        if (auto* image = element->as<H5ElementImage>()) resource = image->get_image_resource();
        if (auto* video = element->as<H5ElementVideo>()) resource = video->current_frame_image();
        H5DocumentContainer* container = element->get_container();
        if (!resource || !resource->isValid() || !container) return 0;
        id = static_cast<uint32_t>(resource->getId());
        size = container->get_image_size(resource);
    }

    // One bad side replaces both: for a picture of 200 by 100, a request of -1 by 50 draws 200 by
    // 100. A side of exactly 0 is accepted.
    const auto chosen = [&](float width, float height) {
        const bool replaced = std::isnan(width) || std::isnan(height) || width < 0 || height < 0;
        return replaced ? size : Size{width, height};
    };
    Rect source, destination;
    Size natural = size;
    // Position only: drawn at its own size. The source rectangle stays empty in this form and the
    // next.
    if (std::isnan(a[2]) && std::isnan(a[3])) {
        destination = {a[0], a[1], size.width, size.height};
    } else if (std::isnan(a[4]) && std::isnan(a[5])) {
        const Size drawn = chosen(a[2], a[3]);
        destination = {a[0], a[1], drawn.width, drawn.height};
        // The picture's size is given as the drawn size, which fits the whole picture to the
        // destination. A picture of 200 by 100 asked for at 50 by 50 is written with 50 by 50 in
        // both places.
        natural = drawn;
    } else {
        // The form with a source part. The source comes first, then the destination, while
        // `natural` keeps the picture's real size, as the source is measured within it. A missing
        // source side draws nothing.
        if (std::isnan(a[2]) || std::isnan(a[3])) return 0;
        const Size drawn = chosen(a[6], a[7]);
        source = {a[0], a[1], a[2], a[3]};
        destination = {a[4], a[5], drawn.width, drawn.height};
    }
    // Placed after every early return, so a rejected call records nothing and leaves the pending
    // state for the next call that draws.
    flush_state();
    // The command is a template argument of record, so the choice made at run time has to be
    // turned into one of two instantiations. Both have the same eleven operands.
    const auto write = [&]<CanvasCommand Code>() {
        commands_.record<Code>(source.x, source.y, source.width, source.height, destination.x, destination.y,
                               destination.width, destination.height, natural.width, natural.height, id);
    };
    if (code == CanvasCommand::DrawCanvas) {
        write.template operator()<CanvasCommand::DrawCanvas>();
    } else {
        write.template operator()<CanvasCommand::DrawImage>();
    }
    return 0;
}

ObjectPtr<CanvasGradient> RenderingContext::create_gradient(CanvasGradient::Kind kind,
                                                            const CanvasGradient::Geometry& g) {
    // One infinite or NaN number gives null instead of a gradient, so recorded geometry is always
    // finite.
    for (float value : {g.x0, g.y0, g.r0, g.x1, g.y1, g.r1}) {
        if (!std::isfinite(value)) return nullptr;
    }
    return make_object<CanvasGradient>(kind, g);
}

}  // namespace orvane
