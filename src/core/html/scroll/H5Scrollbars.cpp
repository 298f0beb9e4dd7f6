// Where the parts of the scrollbars lie, and painting them.
#include "core/html/scroll/H5Scrollbars.h"

#include <algorithm>
#include <cmath>

#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/PaintContext.h"

namespace orvane {
namespace {

constexpr float kShortestThumb = 10;
constexpr float kHairline = 0.001f;  // nothing this thin is painted

// The measures of one scrollbar in the owner's coordinates. All but `edge` run along the bar.
struct BarGeometry {
    BarGeometry(Axis bar_axis, const H5ElementTag& owner, const PerAxis<H5ScrollbarStyle>& styles,
                const PerAxis<ScrollPosition>& position)
        : axis(bar_axis),
          thickness(styles[axis].bar.thickness),
          extent(along(axis, owner.get_layout_box().size())) {
        const Axis across = other_axis(axis);
        const Rect inner = owner.get_padding_rect();
        const Point far_corner{inner.right(), inner.bottom()};
        edge = along(across, far_corner);
        borders = extent - along(axis, inner.size());
        start = along(axis, inner.origin());
        end = along(axis, far_corner) - (position[across].scrolls ? styles[across].bar.thickness : 0);

        const H5ScrollbarStyle& style = styles[axis];
        const float spacing = style.border_spacing + style.track_spacing;
        track_start = start + style.decrement.length + spacing;
        track_end = end - style.increment.length - spacing;
    }

    float track_length() const { return track_end - track_start; }
    Rect bar() const { return rect(start, end - start, edge - thickness, thickness); }
    // A part is centred across the bar, to a whole pixel.
    Rect place(const H5ScrollbarPartStyle& part, float from, float length) const {
        return rect(from, length, edge - std::trunc((part.thickness + thickness) / 2), part.thickness);
    }
    Rect rect(float from, float length, float side, float breadth) const {
        return axis == Axis::X ? Rect{from, side, length, breadth} : Rect{side, from, breadth, length};
    }

    Axis axis;
    float thickness;
    float extent;   // of the owner's box
    float edge;     // the side of the bar that touches the border
    float borders;  // both together
    float start, end;
    float track_start, track_end;
};

// An image without slices is repeated at its size, unless it is to be stretched over the part.
bool is_tiled(const H5ScrollbarPartStyle& part) {
    return part.nine_slice.slices == std::array<std::int32_t, 4>{} &&
           part.nine_slice.repeat != BorderImageRepeat::Stretch;
}

// Rounding repeats a whole number of copies, stretched to fill the part.
Size tile_size(const H5ScrollbarPartStyle& part, Size area, Size natural) {
    Size tile = part.image_size.value_or(natural);
    if (part.nine_slice.repeat != BorderImageRepeat::Round) return tile;
    const auto fit = [](float length, float copy) {
        return copy > kHairline ? length / std::max(std::round(length / copy), 1.0f) : copy;
    };
    return {fit(area.width, tile.width), fit(area.height, tile.height)};
}

struct PartPainter {
    void operator()(const H5ScrollbarPartStyle& part, const Rect& rect) const {
        H5DocumentContainer& container = context.container;
        if (ImageHandler* image = part.image.get()) {
            ImagePaint paint{.image = image,
                             .destination = rect,
                             .image_size = container.get_image_size(image),
                             .nine_slice = part.nine_slice};
            if (is_tiled(part)) {
                // The stretch of the endlessly repeated image that covers the part.
                const Size tile = tile_size(part, rect.size(), paint.image_size);
                if (!(tile.width > kHairline && tile.height > kHairline)) return;
                paint.image_size = {rect.width / tile.width * paint.image_size.width,
                                    rect.height / tile.height * paint.image_size.height};
                paint.repeat = BackgroundRepeat::Repeat;
            }
            container.draw_image(context.target, id, matrix, paint);
            return;
        }
        BackgroundPaint fill;
        fill.box = rect;
        fill.radii.fill(part.radius);
        fill.color = part.color;
        container.draw_background(context.target, id, matrix, fill);
    }

    const PaintContext& context;
    DrawId id;
    const Matrix2D& matrix;
};

// Everything below the thumb.
void paint_bar(const PartPainter& paint_part, const H5ScrollbarStyle& style, const BarGeometry& bar) {
    paint_part(style.bar, bar.bar());
    // Only the horizontal track shows its image without having a colour.
    if (bar.axis == Axis::X || (style.track.thickness > kHairline && style.track.color.alpha != 0)) {
        paint_part(style.track, bar.place(style.track, bar.track_start, bar.track_length()));
    }
    const auto paint_button = [&](const H5ScrollbarPartStyle& button, float from) {
        if (button.length > kHairline) paint_part(button, bar.place(button, from, button.length));
    };
    paint_button(style.decrement, bar.start + style.border_spacing);
    paint_button(style.increment, bar.end - style.increment.length - style.border_spacing);
}

}  // namespace

void H5Scrollbars::update_thumbs(const H5ElementTag& owner, const PerAxis<ScrollPosition>& position) {
    for (Axis axis : kAxes) {
        const ScrollPosition& at = position[axis];
        if (!at.scrolls) continue;
        const BarGeometry bar(axis, owner, styles_, position);
        if (!(at.content_size > bar.extent)) continue;

        // The thumb's length is a share of the track as it would be without borders.
        const float length = std::trunc(
            std::max(bar.extent / at.content_size * (bar.track_length() + bar.borders), kShortestThumb));
        const float travel = at.offset / at.content_size * bar.track_length();
        const float start = bar.track_start + (at.reversed ? -travel : travel);
        // What would leave the track is cut off, so an overscroll shortens the thumb.
        const float from = std::max(start, bar.track_start);
        const float shown = std::max(std::min(start + length, bar.track_end) - from, 0.0f);
        thumb_rects_[axis] =
            bar.place(styles_[axis].thumb, at.reversed ? bar.extent - from - shown : from, shown);
    }
}

void H5Scrollbars::paint(const PaintContext& context, DrawId id, H5ElementTag& owner,
                         const PerAxis<ScrollPosition>& position) const {
    const auto shows = [&](Axis axis) {
        return position[axis].scrolls && styles_[axis].bar.thickness > kHairline;
    };
    const PartPainter paint_part{context, id, owner.getGlobalMatrix()};
    for (Axis axis : {Axis::Y, Axis::X}) {
        if (!shows(axis)) continue;
        const BarGeometry bar(axis, owner, styles_, position);
        paint_bar(paint_part, styles_[axis], bar);
        if (bar.extent < position[axis].content_size) paint_part(styles_[axis].thumb, thumb_rects_[axis]);
    }
    if (shows(Axis::X) && shows(Axis::Y)) {
        const Rect inner = owner.get_padding_rect();
        const Size size{styles_.y.bar.thickness, styles_.x.bar.thickness};
        paint_part(corner_,
                   {inner.right() - size.width, inner.bottom() - size.height, size.width, size.height});
    }
}

}  // namespace orvane
