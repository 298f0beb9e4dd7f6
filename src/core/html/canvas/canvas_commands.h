// The command stream of a canvas: its 2D context appends commands to a byte buffer, and the element replays
// them into the window's vector drawing once per painted frame. One table gives each command's operands, and
// both sides are made from it.
//
// A command is a 32-bit code and its operands in native byte order, with no padding: operands are copied,
// never read in place as numbers. A text is a u64 N (its bytes plus the zero after them) and the N bytes; a
// stop list is a u64 n and n times an f32 offset and a colour; a colour is four f32 on the scale 0 to 255.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace orvane {

class CanvasGradient;
class VectorDraw;

enum class CanvasCommand : uint32_t {
    BeginPath,
    MoveTo,
    LineTo,
    Stroke,
    Fill,
    FillRect,
    Arc,
    DrawImage,
    ClearRect,
    FillColor,
    StrokeColor,
    StrokeRect,
    ClosePath,
    LineWidth,
    FillText,
    LineCap,
    LineJoin,
    Save,
    Restore,
    Font,
    Rect,
    BezierCurveTo,
    QuadraticCurveTo,
    Scale,
    Translate,
    Rotate,
    ArcTo,
    SetTransform,
    LinearGradient,
    RadialGradient,
    ConicGradient,
    GlobalAlpha,
    CompositeOperation,
    TextAlign,
    StrokeText,
    DrawCanvas,
};

// Operand letters: f f32, i i32, u u32, q u64, c colour, t text, s stops.
struct CanvasCommandSpec {
    CanvasCommand code;
    std::string_view operands;
    // When any f32 operand is NaN the command is not written at all. No command is written with an infinite
    // one, which would ruin the vector drawing's transform, stroke or path for the rest of the frame; NaN,
    // which it leaves out by itself, goes through elsewhere.
    bool drops_nan;
};

inline constexpr CanvasCommandSpec kCanvasCommands[] = {
    {CanvasCommand::BeginPath, "", false},
    {CanvasCommand::MoveTo, "ff", false},
    {CanvasCommand::LineTo, "ff", false},
    {CanvasCommand::Stroke, "", false},
    {CanvasCommand::Fill, "", false},
    {CanvasCommand::FillRect, "ffff", true},
    {CanvasCommand::Arc, "fffffi", true},
    {CanvasCommand::DrawImage, "ffffffffffu", false},  // source, destination, size, image id
    {CanvasCommand::ClearRect, "ffff", true},
    {CanvasCommand::FillColor, "c", false},
    {CanvasCommand::StrokeColor, "c", false},
    {CanvasCommand::StrokeRect, "ffff", true},
    {CanvasCommand::ClosePath, "", false},
    {CanvasCommand::LineWidth, "f", false},
    {CanvasCommand::FillText, "fft", false},
    {CanvasCommand::LineCap, "u", false},
    {CanvasCommand::LineJoin, "u", false},
    {CanvasCommand::Save, "", false},
    {CanvasCommand::Restore, "", false},
    {CanvasCommand::Font, "qif", false},  // host font, pixel size, line height
    {CanvasCommand::Rect, "ffff", true},
    {CanvasCommand::BezierCurveTo, "ffffff", true},
    {CanvasCommand::QuadraticCurveTo, "ffff", true},
    {CanvasCommand::Scale, "ff", true},
    {CanvasCommand::Translate, "ff", true},
    {CanvasCommand::Rotate, "f", true},
    {CanvasCommand::ArcTo, "fffff", true},
    {CanvasCommand::SetTransform, "ffffff", true},
    {CanvasCommand::LinearGradient, "ffffs", false},
    {CanvasCommand::RadialGradient, "ffffffs", false},
    {CanvasCommand::ConicGradient, "fffs", false},  // x, y, start angle
    {CanvasCommand::GlobalAlpha, "f", false},
    {CanvasCommand::CompositeOperation, "u", false},
    {CanvasCommand::TextAlign, "u", false},
    {CanvasCommand::StrokeText, "fft", false},
    {CanvasCommand::DrawCanvas, "ffffffffffu", false},  // as DrawImage, with the source's render target
};
inline constexpr size_t kCanvasCommandCount = std::size(kCanvasCommands);

constexpr const CanvasCommandSpec& spec_of(CanvasCommand code) {
    return kCanvasCommands[static_cast<size_t>(code)];
}

consteval bool table_is_in_code_order() {
    for (size_t i = 0; i < kCanvasCommandCount; ++i) {
        if (static_cast<size_t>(kCanvasCommands[i].code) != i) return false;
    }
    return true;
}
static_assert(table_is_in_code_order());

struct CanvasColor {
    float r = 0, g = 0, b = 0, a = 255;
};

// Operands as the reader finds them: the text stays in the buffer, with its zero byte.
struct CanvasText {
    const char* text = nullptr;  // Null when the stream held an empty one.
};
struct CanvasStops {
    std::span<const uint8_t> bytes;  // n times 20 bytes.
    uint64_t count = 0;
};

namespace canvas_detail {

// The type of an operand letter, as written and, where the reader sees it otherwise, as read.
template <char Letter, bool kReading>
consteval auto operand_type() {
    if constexpr (Letter == 'f') return std::type_identity<float>{};
    if constexpr (Letter == 'i') return std::type_identity<int32_t>{};
    if constexpr (Letter == 'u') return std::type_identity<uint32_t>{};
    if constexpr (Letter == 'q') return std::type_identity<uint64_t>{};
    if constexpr (Letter == 'c') return std::type_identity<CanvasColor>{};
    if constexpr (Letter == 't')
        return std::type_identity<std::conditional_t<kReading, CanvasText, std::string_view>>{};
    if constexpr (Letter == 's')
        return std::type_identity<std::conditional_t<kReading, CanvasStops, const CanvasGradient*>>{};
}
template <char Letter, bool kReading>
using Operand = typename decltype(operand_type<Letter, kReading>())::type;

template <CanvasCommand Code, bool kReading, size_t... I>
auto operand_tuple(std::index_sequence<I...>) -> std::tuple<Operand<spec_of(Code).operands[I], kReading>...>;

}  // namespace canvas_detail

// The operands of a command, as written and as read.
template <CanvasCommand Code>
using CanvasOperands = decltype(canvas_detail::operand_tuple<Code, false>(
    std::make_index_sequence<spec_of(Code).operands.size()>()));
template <CanvasCommand Code>
using CanvasReadOperands = decltype(canvas_detail::operand_tuple<Code, true>(
    std::make_index_sequence<spec_of(Code).operands.size()>()));

// The writer's end: a buffer that grows by 1,024 bytes at a time and is never shrunk.
class CanvasCommandBuffer {
public:
    CanvasCommandBuffer();
    ~CanvasCommandBuffer();
    CanvasCommandBuffer(const CanvasCommandBuffer&) = delete;
    CanvasCommandBuffer& operator=(const CanvasCommandBuffer&) = delete;

    // Appends the whole command, or nothing when an f32 operand is infinite, or is NaN and its table row
    // drops NaN.
    template <CanvasCommand Code, class... Arguments>
    void record(Arguments&&... arguments) {
        const CanvasOperands<Code> operands{std::forward<Arguments>(arguments)...};
        bool unwritten = false;
        std::apply(
            [&](const auto&... each) { ((unwritten |= is_unwritten<spec_of(Code).drops_nan>(each)), ...); },
            operands);
        if (unwritten) return;
        put(static_cast<uint32_t>(Code));
        std::apply([&](const auto&... each) { (put(each), ...); }, operands);
    }

    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    size_t capacity() const { return capacity_; }
    // Keeps the block.
    void clear() { size_ = 0; }
    // Adds raw bytes; nothing for a null pointer or a count of 0.
    void append(const void* bytes, size_t count);

private:
    template <bool kDropsNaN, class T>
    static bool is_unwritten(const T& value) {
        if constexpr (std::is_same_v<T, float>) return std::isinf(value) || (kDropsNaN && std::isnan(value));
        return false;
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    void put(T value) { append(&value, sizeof(value)); }
    void put(const CanvasColor& color);
    // Only texts with at least one byte are written by the context.
    void put(std::string_view text);
    void put(const CanvasGradient* gradient);

    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Reads the operands of one command at a cursor, never past the end.
class CanvasCommandReader {
public:
    explicit CanvasCommandReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    bool at_end() const { return cursor_ >= bytes_.size(); }
    size_t cursor() const { return cursor_; }

    template <class T>
    requires std::is_arithmetic_v<T>
    bool read(T& value) {
        if (bytes_.size() - cursor_ < sizeof(T)) return false;
        std::memcpy(&value, bytes_.data() + cursor_, sizeof(T));
        cursor_ += sizeof(T);
        return true;
    }
    bool read(CanvasColor& color) { return read(color.r) && read(color.g) && read(color.b) && read(color.a); }
    bool read(CanvasText& text);
    bool read(CanvasStops& stops);

    template <class Tuple>
    bool read_all(Tuple& operands) {
        return std::apply([&](auto&... each) { return (read(each) && ...); }, operands);
    }

private:
    std::span<const uint8_t> bytes_;
    size_t cursor_ = 0;
};

// One stop of a CanvasStops, by index; the colour is on the scale 0 to 255.
struct CanvasStop {
    float offset;
    CanvasColor color;
};
CanvasStop stop_at(const CanvasStops& stops, uint64_t index);

// Carries out a buffer of commands, in order. `path_open` is the reader's own flag: a moveTo starts a new
// path when none is open. Stops at a command whose operands run past the end; an unknown code is logged and
// skipped four bytes at a time. Returns the last code carried out, or -1.
int32_t replay_canvas_commands(std::span<const uint8_t> bytes, VectorDraw& draw, bool& path_open);

}  // namespace orvane
