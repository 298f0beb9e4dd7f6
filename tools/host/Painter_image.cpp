/*
 * Draws one image: clips to its rounded box, paints the picture into a Cairo group, tints it
 * there, then lays the group on the target with the tint's alpha. Painter::draw uses a single
 * fill_with_image for a plain image, and draw_nine_slice, which calls it for up to nine parts,
 * once there is a border width. tint_group expects an open group and leaves a new one open, so the
 * last pop in draw still finds its match.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "Painter.h"

namespace host {
namespace {

// Fills `destination` so that it shows `source`; `extend` says what lies beyond the image.
void fill_with_image(cairo_t* cr, cairo_surface_t* image, const OvRect& source, const OvRect& destination,
                     cairo_extend_t extend) {
    // Written as a negation so that a NaN size is turned away too.
    if (!(destination.width > 0 && destination.height > 0)) return;
    cairo_matrix_t to_source;
    // Cairo wants the matrix from destination to source, and the last call applies first. With a
    // source at 10, 25 wide, and a destination at 100, 50 wide, x = 110 becomes 10, then 5, then
    // 15.
    cairo_matrix_init_translate(&to_source, source.x, source.y);
    cairo_matrix_scale(&to_source, source.width / destination.width, source.height / destination.height);
    cairo_matrix_translate(&to_source, -destination.x, -destination.y);
    if (!is_invertible(to_source)) return;

    cairo_set_source_surface(cr, image, 0, 0);
    cairo_pattern_set_matrix(cairo_get_source(cr), &to_source);
    cairo_pattern_set_extend(cairo_get_source(cr), extend);
    cairo_rectangle(cr, destination.x, destination.y, destination.width, destination.height);
    cairo_fill(cr);
}

// The four cuts across one axis of a nine-slice.
using Cuts = std::array<float, 4>;

Cuts cut_axis(float start, float length, int32_t first, int32_t last) {
    return {start, start + first, start + length - last, start + length};
}

// How many copies of the middle part of an axis fill its place, when drawn at `scale`.
float tile_count(const Cuts& source, const Cuts& destination, float scale, uint32_t repeat) {
    if (repeat == OV_SLICE_STRETCH) return 1;
    // A place of 100 for a middle part of 20 at scale 2 takes 2.5 copies. OV_SLICE_ROUND makes
    // that 3; otherwise the last copy is cut short.
    const float count = (destination[2] - destination[1]) / ((source[2] - source[1]) * scale);
    return repeat == OV_SLICE_ROUND ? std::max(1.0f, std::round(count)) : count;
}

float slice_scale(int32_t width, int32_t slice) {
    return width > 0 && slice > 0 ? static_cast<float>(width) / slice : 1;
}

void draw_nine_slice(cairo_t* cr, cairo_surface_t* surface, const OvDrawImageBuffer& image) {
    const OvInsets& slices = image.nine_slice.slices;
    const OvInsets& widths = image.border_widths;
    const Cuts from_x = cut_axis(image.source.x, image.source.width, slices.left, slices.right);
    const Cuts from_y = cut_axis(image.source.y, image.source.height, slices.top, slices.bottom);
    const Cuts to_x = cut_axis(image.destination.x, image.destination.width, widths.left, widths.right);
    const Cuts to_y = cut_axis(image.destination.y, image.destination.height, widths.top, widths.bottom);
    const uint32_t repeat = image.nine_slice.repeat;
    // The top edge is enlarged by widths.top / slices.top, so its tiles widen by the same factor
    // to keep their proportions. The left edge settles the tiles going down in the same way.
    const float across = tile_count(from_x, to_x, slice_scale(widths.top, slices.top), repeat);
    const float down = tile_count(from_y, to_y, slice_scale(widths.left, slices.left), repeat);

    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && image.nine_slice.model != OV_SLICE_FILL) continue;
            const float width = from_x[column + 1] - from_x[column], height = from_y[row + 1] - from_y[row];
            if (!(width >= 1 && height >= 1)) continue;
            // A surface of its own makes repeating and padding stay within this part, and moves
            // its corner to (0, 0).
            const Surface part(
                cairo_surface_create_for_rectangle(surface, from_x[column], from_y[row], width, height));
            // Asking for more than the part holds is what repeats it: 3 copies of a part 20 wide
            // are a source 60 wide.
            const OvRect source{0, 0, column == 1 ? width * across : width,
                                row == 1 ? height * down : height};
            const OvRect place{to_x[column], to_y[row], to_x[column + 1] - to_x[column],
                               to_y[row + 1] - to_y[row]};
            const bool tiled = source.width > width || source.height > height;
            fill_with_image(cr, part.get(), source, place, tiled ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
        }
    }
}

// Multiplies what the current group holds by a colour, keeping its alpha.
void tint_group(cairo_t* cr, OvColor tint) {
    const Owned<cairo_pattern_t, cairo_pattern_destroy> untinted(cairo_pop_group(cr));
    cairo_push_group(cr);
    cairo_set_source(cr, untinted.get());
    cairo_paint(cr);
    set_color(cr, {tint.r, tint.g, tint.b, 255});
    // Multiplying by an opaque colour leaves even the bare parts of the group opaque, so DEST_IN
    // then cuts the result back to the untinted alpha. The pop in Painter::draw restores the
    // operator.
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_paint(cr);
    cairo_set_source(cr, untinted.get());
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_paint(cr);
}

}  // namespace

void Painter::draw(const OvDrawImageBuffer& image) {
    const auto texture = resources_.textures.find(image.texture_id);
    if (texture == resources_.textures.end() || texture->second.width() == 0) return;
    cairo_surface_t* surface = texture->second.surface();

    add_rounded_rect(cr_, image.destination, image.radii);
    cairo_clip(cr_);
    // Within a group the tint touches only this image and not what lies beneath, and the alpha
    // applies once to the whole.
    cairo_push_group(cr_);
    const OvInsets& widths = image.border_widths;
    if (widths.left || widths.top || widths.right || widths.bottom) {
        draw_nine_slice(cr_, surface, image);
    } else {
        // The engine has already cut the destination down to one tile on an axis that does not repeat.
        fill_with_image(cr_, surface, image.source, image.destination,
                        image.repeat == OV_NO_REPEAT ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_REPEAT);
    }
    const bool is_canvas = (image.element.kind_mask & OV_KIND_CANVAS) && image.element_id == image.texture_id;
    // The AND is 255 only if all three channels are: 255 & 254 is 254.
    const bool is_white = (image.tint.r & image.tint.g & image.tint.b) == 255;
    if (!is_canvas && !is_white) tint_group(cr_, image.tint);
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, image.tint.a / 255.0);
}

}  // namespace host
