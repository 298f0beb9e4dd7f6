/*
 * Draws what Cairo has no single call for: rounded boxes, dotted and dashed pens, and blurred
 * fills. The functions work on the caller's context, and those that set a colour or pen leave it
 * changed for the drawing that follows. A blurred fill turns the current path into a coverage mask
 * in device pixels, blurs the mask along rows and columns, and paints the caller's source through
 * it.
 */
#include "drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace host {
namespace {

// Three box blurs in a row are close to a Gaussian one.
constexpr int kBlurPasses = 3;
// In device pixels. It holds the box radius to 128, and so the margin around a mask to 3 * 128 =
// 384 pixels.
constexpr double kWidestBlur = 256;

void box_blur_line(uint8_t* first, int count, int step, int radius, std::vector<int>& sums) {
    sums.assign(count + 1, 0);
    for (int i = 0; i < count; ++i) sums[i + 1] = sums[i] + first[i * step];
    for (int i = 0; i < count; ++i) {
        const int sum = sums[std::min(i + radius + 1, count)] - sums[std::max(i - radius, 0)];
        // Adding the radius rounds to the nearest value. The divisor stays whole at the ends of
        // the line, so what lies outside counts as 0.
        first[i * step] = static_cast<uint8_t>((sum + radius) / (2 * radius + 1));
    }
}

void blur_mask(cairo_surface_t* mask, int radius) {
    cairo_surface_flush(mask);
    uint8_t* pixels = cairo_image_surface_get_data(mask);
    const int width = cairo_image_surface_get_width(mask);
    const int height = cairo_image_surface_get_height(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    std::vector<int> sums;
    for (int pass = 0; pass < kBlurPasses; ++pass) {
        for (int y = 0; y < height; ++y) box_blur_line(pixels + y * stride, width, 1, radius, sums);
        for (int x = 0; x < width; ++x) box_blur_line(pixels + x, height, stride, radius, sums);
    }
    // Cairo must be told of pixels written behind its back, as it had to finish its own drawing
    // before they were read.
    cairo_surface_mark_dirty(mask);
}

// The whole pixels of the current path that can show through the clip, grown by `margin`.
cairo_rectangle_int_t visible_path_area(cairo_t* cr, int margin) {
    double left, top, right, bottom, clip_left, clip_top, clip_right, clip_bottom;
    cairo_path_extents(cr, &left, &top, &right, &bottom);
    cairo_clip_extents(cr, &clip_left, &clip_top, &clip_right, &clip_bottom);
    // A path well outside the clip gives a negative size: one from 0 to 10 under a clip from 100
    // to 200, with margin 6, has x = 94 and width 16 - 94 = -78. Callers must check for that.
    const int x = static_cast<int>(std::floor(std::max(left, clip_left))) - margin;
    const int y = static_cast<int>(std::floor(std::max(top, clip_top))) - margin;
    return {x, y, static_cast<int>(std::ceil(std::min(right, clip_right))) + margin - x,
            static_cast<int>(std::ceil(std::min(bottom, clip_bottom))) + margin - y};
}

}  // namespace

bool is_invertible(cairo_matrix_t matrix) {
    // The offsets play no part in whether a matrix can be inverted, so they are tested apart; one
    // NaN or infinity spoils the sum. The inversion changes only this function's copy.
    return std::isfinite(matrix.x0 + matrix.y0) && cairo_matrix_invert(&matrix) == CAIRO_STATUS_SUCCESS;
}

void set_color(cairo_t* cr, OvColor color) {
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
}

void set_pen(cairo_t* cr, double width, uint32_t style) {
    cairo_set_line_width(cr, width);
    // Dashes that are all 0 long would put the context into an error state.
    if (width <= 0) return;
    if (style == OV_LINE_DOTTED) {
        // Dashes of no length with round caps become dots as wide as the line, their centres two
        // widths apart.
        const double dots[] = {0, 2 * width};
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(cr, dots, 2, 0);
    } else if (style == OV_LINE_DASHED) {
        const double dashes[] = {3 * width, 2 * width};
        cairo_set_dash(cr, dashes, 2, 0);
    }
}

void add_rounded_rect(cairo_t* cr, const OvRect& rect, const OvRadii& radii) {
    // Where the control points of a cubic lie that follows a quarter ellipse, measured from the corner.
    constexpr double kHandle = 1 - 0.5522847498;
    // Holds each radius to half the side, so that neighbouring arcs cannot overlap: 30 by 30 in a
    // box of 100 by 20 becomes 30 by 10.
    const auto fit = [&](OvPoint radius) {
        return OvPoint{std::max(0.0f, std::min(radius.x, rect.width / 2)),
                       std::max(0.0f, std::min(radius.y, rect.height / 2))};
    };
    // `from` and `to` are the ends of the arc, relative to the corner.
    const auto corner = [&](double x, double y, OvPoint from, OvPoint to) {
        cairo_line_to(cr, x + from.x, y + from.y);
        cairo_curve_to(cr, x + from.x * kHandle, y + from.y * kHandle, x + to.x * kHandle, y + to.y * kHandle,
                       x + to.x, y + to.y);
    };
    const OvPoint tl = fit(radii.top_left), tr = fit(radii.top_right);
    const OvPoint br = fit(radii.bottom_right), bl = fit(radii.bottom_left);
    cairo_new_sub_path(cr);
    corner(rect.x, rect.y, {0, tl.y}, {tl.x, 0});
    corner(rect.x + rect.width, rect.y, {-tr.x, 0}, {0, tr.y});
    corner(rect.x + rect.width, rect.y + rect.height, {0, -br.y}, {-br.x, 0});
    corner(rect.x, rect.y + rect.height, {bl.x, 0}, {0, -bl.y});
    cairo_close_path(cr);
}

void fill_blurred(cairo_t* cr, double blur) {
    // The blur is measured as a horizontal length carried through the matrix: 10 at a scale of 2
    // is 20 device pixels, which makes the radius 10.
    double device_x = blur, device_y = 0;
    cairo_user_to_device_distance(cr, &device_x, &device_y);
    const double device_blur = std::hypot(device_x, device_y);
    // Written as a negation so that NaN takes the plain fill as well.
    if (!(device_blur >= 1)) return cairo_fill(cr);
    const int radius = static_cast<int>(std::lround(std::min(device_blur, kWidestBlur) / 2));

    const SavedState saved(cr);
    // From here the units are device pixels, so the mask lines up with the target one to one. The
    // path stays where it was on the surface.
    cairo_identity_matrix(cr);
    // Each pass spreads the shape by one radius, hence the margin of three.
    const cairo_rectangle_int_t area = visible_path_area(cr, kBlurPasses * radius);
    const Owned<cairo_path_t, cairo_path_destroy> path(cairo_copy_path(cr));
    // The path is not part of the saved state, so it has to be cleared here, before the early
    // return.
    cairo_new_path(cr);
    if (area.width <= 0 || area.height <= 0) return;

    const Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, area.width, area.height));
    const Context mask_cr(cairo_create(mask.get()));
    cairo_translate(mask_cr.get(), -area.x, -area.y);
    cairo_set_fill_rule(mask_cr.get(), cairo_get_fill_rule(cr));
    cairo_append_path(mask_cr.get(), path.get());
    cairo_fill(mask_cr.get());
    blur_mask(mask.get(), radius);
    cairo_mask_surface(cr, mask.get(), area.x, area.y);
}

}  // namespace host
