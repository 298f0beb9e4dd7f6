/*
 * Stores canvas commands as a packed byte stream and plays them back on the vector drawing. The
 * writing half appends operands to a growing buffer; the reading half takes them out again,
 * checking the lengths of texts and stop lists against the bytes that are left. The replay loop
 * reads a 32-bit code, finds its handler in a table indexed by that code, reads all operands and
 * only then draws. Writer, reader and perform must agree on the order and width of every operand,
 * because the stream carries no type information.
 */
#include "core/html/canvas/canvas_commands.h"

#include "common/public/km_alloc.h"
#include "common/public/log.h"
#include "core/html/canvas/CanvasGradient.h"
#include "core/html/css/WebColor.h"
#include "core/html/document/VectorDraw.h"

namespace orvane {
namespace {

constexpr size_t kFirstCapacity = 2048;
constexpr size_t kGrowth = 1024;
// One gradient stop in the stream: its offset and four colour components, 20 bytes.
constexpr size_t kStopBytes = 5 * sizeof(float);

}  // namespace

// ---- Writing ----

CanvasCommandBuffer::CanvasCommandBuffer()
    : data_(static_cast<uint8_t*>(ovMalloc(kFirstCapacity, OV_SITE))), capacity_(kFirstCapacity) {}

CanvasCommandBuffer::~CanvasCommandBuffer() {
    ovFree(data_, OV_SITE);
}

// The bytes must not lie inside this buffer, since growing may move it. For the same reason a span
// of the bytes taken earlier must not be used after an append.
void CanvasCommandBuffer::append(const void* bytes, size_t count) {
    // An empty view may have a null pointer, which memcpy must not be given even for a count of 0.
    if (!bytes || count == 0) return;
    if (size_ + count > capacity_) {
        // Grows in steps until the bytes fit: with 2040 bytes used and 20 to add, 2048 is too
        // small and the capacity becomes 3072.
        size_t capacity = capacity_;
        while (size_ + count > capacity) capacity += kGrowth;
        data_ = static_cast<uint8_t*>(ovRealloc(data_, capacity, OV_SITE));
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

void CanvasCommandBuffer::put(const CanvasColor& color) {
    put(color.r);
    put(color.g);
    put(color.b);
    put(color.a);
}

// The length counts the closing zero, so "abc" is written as 4, then its three letters and a 0. An
// empty text has length 1, which keeps it apart from the length 0 that the reader takes as no
// text.
void CanvasCommandBuffer::put(std::string_view text) {
    put(uint64_t{text.size() + 1});
    append(text.data(), text.size());
    put(uint8_t{0});
}

// The number of stops goes first, then each stop as offset and colour. A null gradient is written
// as a count of 0.
void CanvasCommandBuffer::put(const CanvasGradient* gradient) {
    if (!gradient) return put(uint64_t{0});
    const size_t count = gradient->stop_count();
    put(uint64_t{count});
    for (size_t i = 0; i < count; ++i) {
        put(gradient->stop_offset(i));
        // Parsed again at every write.
        const WebColor color = WebColor::from_string(gradient->stop_color(i));
        put(CanvasColor{float(color.red), float(color.green), float(color.blue), float(color.alpha)});
    }
}

// ---- Reading ----

bool CanvasCommandReader::read(CanvasText& text) {
    uint64_t size = 0;
    if (!read(size)) return false;
    text.text = nullptr;
    // Length 0 is valid and gives a null pointer, which perform skips.
    if (size == 0) return true;
    // The text must end inside the buffer, with its zero byte.
    if (bytes_.size() - cursor_ < size || bytes_[cursor_ + size - 1] != 0) return false;
    // Points into the stream without copying, so the buffer must stay unchanged until the command
    // has been performed.
    text.text = reinterpret_cast<const char*>(bytes_.data() + cursor_);
    cursor_ += size;
    return true;
}

bool CanvasCommandReader::read(CanvasStops& stops) {
    if (!read(stops.count)) return false;
    // Divides what is left instead of multiplying the count, which could overflow for a huge
    // count. With 50 bytes left, 50 / 20 allows at most 2 stops.
    if (stops.count > (bytes_.size() - cursor_) / kStopBytes) return false;
    stops.bytes = bytes_.subspan(cursor_, stops.count * kStopBytes);
    cursor_ += stops.bytes.size();
    return true;
}

CanvasStop stop_at(const CanvasStops& stops, uint64_t index) {
    CanvasStop stop{};
    float values[5];
    // Operands are packed without padding, so a stop may start at an address not aligned for
    // floats; copying avoids reading it through a float pointer. The index must be below the
    // count.
    std::memcpy(values, stops.bytes.data() + index * kStopBytes, sizeof(values));
    stop.offset = values[0];
    stop.color = {values[1], values[2], values[3], values[4]};
    return stop;
}

namespace {

// What the handlers share during one replay. path_open refers to the caller's flag, so its value
// carries over to the next replay.
struct Replay {
    VectorDraw& draw;
    bool& path_open;
};

// A named function, because std::apply needs something to call with the four operands.
Rect rect_of(float x, float y, float width, float height) {
    return {x, y, width, height};
}

void set_gradient(Replay& replay, std::initializer_list<float> geometry, GradientKind kind,
                  const CanvasStops& stops) {
    // Takes at most six numbers; slots not given stay 0, as the last three do for a conic
    // gradient.
    float values[6] = {};
    std::copy(geometry.begin(), geometry.end(), values);
    // The gradient has to be set before its stops, which are added to the current one.
    replay.draw.set_gradient(values, kind);
    for (uint64_t i = 0; i < stops.count; ++i) {
        const CanvasStop stop = stop_at(stops, i);
        // The stream carries 0 to 255, the vector drawing takes 0 to 1.
        const CanvasColor& c = stop.color;
        replay.draw.add_gradient_stop(stop.offset, c.r / 255, c.g / 255, c.b / 255, c.a / 255);
    }
}

// Each code gets its own instantiation with just one branch compiled in. The static_assert in the
// last branch makes a command without a branch here fail to compile.
template <CanvasCommand Code>
void perform(Replay& replay, const CanvasReadOperands<Code>& o) {
    using C = CanvasCommand;
    VectorDraw& draw = replay.draw;
    if constexpr (Code == C::BeginPath) {
        draw.begin_path();
        replay.path_open = true;
    } else if constexpr (Code == C::MoveTo) {
        // A moveTo that comes first or follows a fill or stroke starts a fresh path.
        if (!replay.path_open) {
            draw.begin_path();
            replay.path_open = true;
        }
        draw.move_to(std::get<0>(o), std::get<1>(o));
    } else if constexpr (Code == C::LineTo) {
        draw.line_to(std::get<0>(o), std::get<1>(o));
    } else if constexpr (Code == C::Stroke || Code == C::Fill) {
        Code == C::Stroke ? draw.stroke() : draw.fill();
        // Only the flag changes, the path itself is not cleared here. A fill followed by a stroke
        // therefore uses the same path, and a lineTo after them still extends it; the next moveTo
        // starts afresh.
        replay.path_open = false;
    } else if constexpr (Code == C::FillRect || Code == C::ClearRect || Code == C::StrokeRect ||
                         Code == C::Rect) {
        const Rect rect = std::apply(rect_of, o);
        if constexpr (Code == C::FillRect) draw.fill_rect(rect);
        if constexpr (Code == C::ClearRect) draw.clear_rect(rect);
        if constexpr (Code == C::StrokeRect) draw.stroke_rect(rect);
        if constexpr (Code == C::Rect) draw.rect(rect);
    } else if constexpr (Code == C::Arc) {
        const auto [x, y, radius, start, end, anticlockwise] = o;
        draw.arc(x, y, radius, start, end, anticlockwise != 0);
    } else if constexpr (Code == C::DrawImage || Code == C::DrawCanvas) {
        // The order is that of RenderingContext::draw_image: source, destination, picture size,
        // id. The empty braces in the calls below stand where paint_children passes the element's
        // matrix.
        const auto [sx, sy, sw, sh, dx, dy, dw, dh, iw, ih, id] = o;
        if constexpr (Code == C::DrawImage) {
            draw.draw_canvas_image(id, {dx, dy, dw, dh}, {}, {sx, sy, sw, sh}, {iw, ih}, false);
        } else {
            draw.draw_canvas_source(id, {dx, dy, dw, dh}, {}, {sx, sy, sw, sh}, {iw, ih});
        }
    } else if constexpr (Code == C::FillColor || Code == C::StrokeColor) {
        const CanvasColor& c = std::get<0>(o);
        Code == C::FillColor ? draw.set_fill_color(c.r, c.g, c.b, c.a)
                             : draw.set_stroke_color(c.r, c.g, c.b, c.a);
    } else if constexpr (Code == C::ClosePath) {
        draw.close_path();
    } else if constexpr (Code == C::LineWidth) {
        draw.set_line_width(std::get<0>(o));
    } else if constexpr (Code == C::FillText || Code == C::StrokeText) {
        const auto [x, y, text] = o;
        if (!text.text) return;
        Code == C::FillText ? draw.fill_text(x, y, text.text, 0) : draw.stroke_text(x, y, text.text, 0);
    } else if constexpr (Code == C::LineCap) {
        draw.set_line_cap(std::get<0>(o));
    } else if constexpr (Code == C::LineJoin) {
        draw.set_line_join(std::get<0>(o));
    } else if constexpr (Code == C::Save) {
        draw.save();
    } else if constexpr (Code == C::Restore) {
        draw.restore();
    } else if constexpr (Code == C::Font) {
        draw.set_font(std::get<0>(o), std::get<1>(o), std::get<2>(o));
    } else if constexpr (Code == C::BezierCurveTo) {
        std::apply([&](auto... values) { draw.bezier_to(values...); }, o);
    } else if constexpr (Code == C::QuadraticCurveTo) {
        std::apply([&](auto... values) { draw.quad_to(values...); }, o);
    } else if constexpr (Code == C::Scale) {
        draw.scale(std::get<0>(o), std::get<1>(o));
    } else if constexpr (Code == C::Translate) {
        draw.translate(std::get<0>(o), std::get<1>(o));
    } else if constexpr (Code == C::Rotate) {
        draw.rotate(std::get<0>(o));
    } else if constexpr (Code == C::ArcTo) {
        std::apply([&](auto... values) { draw.arc_to(values...); }, o);
    } else if constexpr (Code == C::SetTransform) {
        const auto [a, b, c, d, e, f] = o;
        draw.set_transform({a, b, c, d, e, f});
    } else if constexpr (Code == C::LinearGradient) {
        const auto [x0, y0, x1, y1, stops] = o;
        // Zeros take the two radius places, so all kinds hand over the same layout of six numbers.
        set_gradient(replay, {x0, y0, 0, x1, y1, 0}, GradientKind::Linear, stops);
    } else if constexpr (Code == C::RadialGradient) {
        const auto [x0, y0, r0, x1, y1, r1, stops] = o;
        set_gradient(replay, {x0, y0, r0, x1, y1, r1}, GradientKind::Radial, stops);
    } else if constexpr (Code == C::ConicGradient) {
        const auto [x, y, start, stops] = o;
        set_gradient(replay, {x, y, start}, GradientKind::Conic, stops);
    } else if constexpr (Code == C::GlobalAlpha) {
        draw.set_global_alpha(std::get<0>(o));
    } else if constexpr (Code == C::CompositeOperation) {
        draw.set_composite_operation(std::get<0>(o));
    } else {
        static_assert(Code == C::TextAlign);
        draw.set_text_origin(std::get<0>(o));
    }
}

using Handler = bool (*)(Replay&, CanvasCommandReader&);

// Reads every operand before anything is drawn, so a record cut short draws nothing at all. False
// makes the caller stop the replay.
template <CanvasCommand Code>
bool run(Replay& replay, CanvasCommandReader& reader) {
    CanvasReadOperands<Code> operands{};
    if (!reader.read_all(operands)) return false;
    perform<Code>(replay, operands);
    return true;
}

template <size_t... I>
constexpr std::array<Handler, sizeof...(I)> make_handlers(std::index_sequence<I...>) {
    return {&run<static_cast<CanvasCommand>(I)>...};
}
constexpr auto kHandlers = make_handlers(std::make_index_sequence<kCanvasCommandCount>());

}  // namespace

// Returns the code of the last command performed, or -1 if there was none. The loop ends when too
// few bytes are left for another code or when a handler cannot read its operands.
int32_t replay_canvas_commands(std::span<const uint8_t> bytes, VectorDraw& draw, bool& path_open) {
    Replay replay{draw, path_open};
    CanvasCommandReader reader(bytes);
    int32_t last = -1;
    uint32_t code = 0;
    while (reader.read(code)) {
        // Checked before the table is indexed. An unknown code is logged with the last good one,
        // and reading goes on right behind it.
        if (code >= kHandlers.size()) {
            log::print(0, ELogChannel::Engine, ELogLevel::Error, "Canvas指令解析错误, 上一个指令:%d", last);
            continue;
        }
        if (!kHandlers[code](replay, reader)) break;
        last = static_cast<int32_t>(code);
    }
    return last;
}

}  // namespace orvane
