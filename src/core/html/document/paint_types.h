// The values that travel from a painting element, through the document container, to the host's draw
// interface. They are plain data, built on the stack for one call: an image or a text in a record is borrowed
// from the element and is only good until that call returns.
#pragma once

#include <array>
#include <cstdint>

#include "common/public/geometry.h"
#include "common/public/number_util.h"
#include "core/html/css/WebColor.h"

namespace orvane {

class ImageHandler;

// Opaque value that the host window hands to a paint and gets back with every drawing call.
using PaintTarget = std::uint64_t;

// Names the element that a drawing call belongs to: the serial of its weak handle.
using DrawId = std::uint32_t;

// Hosts receive the next five enumerations by number.

enum class BorderStyle : std::uint8_t {
    None,
    Hidden,
    Dotted,
    Dashed,
    Solid,
    Double,
    Groove,
    Ridge,
    Inset,
    Outset
};
enum class BackgroundRepeat : std::uint8_t { Repeat, RepeatX, RepeatY, NoRepeat };
enum class BackgroundAttachment : std::uint8_t { Scroll, Fixed };
enum class BorderImageRepeat : std::uint8_t { Stretch, Repeat, Round };
enum class BorderImageModel : std::uint8_t { Fill, Border };

// ---- Fonts ----

// What the host returned when it made a font; 0 when it made none.
using FontHandle = std::uint64_t;

// Bits of a font's decoration.
enum FontDecoration : std::uint32_t {
    kFontUnderline = 1,
    kFontLineThrough = 2,
    kFontOverline = 4,
};

// Filled in by the host when it makes a font. All values are pixels.
struct FontMetrics {
    std::int16_t height = 0;    // Of one line.
    std::int16_t baseline = 0;  // From the top of the line.
    std::int16_t descent = 0;   // Hosts differ in its sign.
    std::int16_t host_private[5] = {};
};
static_assert(sizeof(FontMetrics) == 16, "hosts write 16 bytes");

// One entry of a document's font cache.
struct FontRecord {
    FontHandle handle = 0;
    std::uint32_t size = 0;
    std::uint32_t weight = 0;
    std::uint32_t decoration = 0;  // FontDecoration bits.
    bool italic = false;
    FontMetrics metrics;
};

// What the host can do, asked once for each page window. The host writes this record in place.
struct HostCapabilities {
    std::uint32_t texture_formats = 0;  // Bit n: the host takes textures of format class n.
    std::uint8_t throttles_paint = 0;
    std::uint8_t applies_letter_spacing = 0;
    std::uint8_t shapes_text = 0;  // The host shapes and orders complex scripts itself.
    std::uint8_t host_private[2] = {1, 1};
    std::uint8_t premultiplied_alpha = 0;  // Images may be premultiplied before upload...
    std::uint8_t linear_light = 0;         // ...and that must be done in linear light.
};
static_assert(sizeof(HostCapabilities) == 12, "hosts write 12 bytes");

// ---- Boxes ----

// Horizontal then vertical radius of the corners top-left, top-right, bottom-right, bottom-left.
using CornerRadii = std::array<float, 8>;

inline constexpr WebColor kNoTint{255, 255, 255};

constexpr WebColor faded(WebColor color, float opacity) {
    if (opacity != 1) color.alpha = truncate_to<std::uint8_t>(static_cast<float>(color.alpha) * opacity);
    return color;
}

// A clip: a rectangle in an element's own coordinates and the matrix that places it in the window.
struct ClipBox {
    Matrix2D matrix;
    Rect rect;
};

// How an image is cut into nine pieces. All zero for an image that is drawn whole.
struct NineSlice {
    BorderImageRepeat repeat = BorderImageRepeat::Stretch;
    BorderImageModel model = BorderImageModel::Fill;
    std::array<std::int32_t, 4> slices{};  // Left, top, right, bottom, in image pixels.
};

struct BackgroundPaint {
    Rect box;
    CornerRadii radii{};
    WebColor color;

    ImageHandler* image = nullptr;
    WebColor tint = kNoTint;
    BackgroundRepeat repeat = BackgroundRepeat::Repeat;
    BackgroundAttachment attachment = BackgroundAttachment::Scroll;
    Size tile_size;   // The size at which one copy of the image is drawn.
    Size image_size;  // The image's own size.
    std::int32_t position_x = 0;
    std::int32_t position_y = 0;
};

struct BorderEdgePaint {
    std::int16_t width = 0;
    BorderStyle style = BorderStyle::None;
    WebColor color;
};

struct BorderPaint {
    BorderEdgePaint left, top, right, bottom;
    CornerRadii radii{};

    ImageHandler* image = nullptr;  // When set, it is drawn in place of the edges.
    NineSlice nine_slice;
    Rect source;  // The part of the image to use, in image pixels.
    WebColor tint = kNoTint;
};

struct BoxShadowPaint {
    Rect box;
    CornerRadii radii{};
    float blur = 0;
    WebColor color;
    bool inset = false;
};

// A whole image, stretched over `destination`.
struct ImagePaint {
    ImageHandler* image = nullptr;
    Rect destination;
    Size image_size;
    BackgroundRepeat repeat = BackgroundRepeat::NoRepeat;
    BackgroundAttachment attachment = BackgroundAttachment::Scroll;
    NineSlice nine_slice;
    WebColor tint = kNoTint;
    CornerRadii radii{};
};

// The one form in which background, border and plain images reach the draw interface.
struct ImageDraw {
    ImageHandler* image = nullptr;
    Rect destination;
    Rect source;
    BackgroundRepeat repeat = BackgroundRepeat::NoRepeat;
    BackgroundAttachment attachment = BackgroundAttachment::Scroll;
    NineSlice nine_slice;
    WebColor tint = kNoTint;
    CornerRadii radii{};
    std::array<std::int16_t, 4> border_widths{};  // Left, top, right, bottom; zero except for border images.
};

// ---- Text and lines ----

// How a piece of text is drawn. With a blur above 0 the call draws only a shadow, of the text that the next
// call draws.
struct TextPaint {
    FontHandle font = 0;
    Rect box;
    WebColor color;
    float shadow_blur = 0;
    float letter_spacing = 0;
    float stroke_width = 0;
    WebColor stroke_color;
};

struct LinePaint {
    Point from, to;
    std::uint32_t width = 1;
    BorderStyle style = BorderStyle::Solid;
    WebColor color;
};

// ---- Records taken again ----

// The run of draw records that an element's subtree left in a frame: the next frame may take it again where
// it lies, in place of painting the subtree. `frame` 0 is no run.
struct RecordRun {
    std::uint32_t frame = 0;
    std::uint32_t start = 0;  // The place of its first record in that frame.
    std::uint32_t count = 0;
    std::uint32_t context = 0;  // What the subtree was painted under, as a digest.
};

// Where a run being painted began.
struct RunStart {
    std::uint32_t position = 0;
    std::uint32_t unsteady = 0;  // How many draws of content that may change by itself came before it.
    std::uint32_t context = 0;
};

}  // namespace orvane
