#include <algorithm>
#include <array>
#include <cstring>

#include "Painter.h"

namespace host {
namespace {

// Adds the outline that runs through the border at `depth`: 0 is its outer edge, 1 its inner edge.
void add_border_outline(cairo_t* cr, const OvDrawBorderBuffer& border, float depth) {
    const float left = depth * border.left.width, right = depth * border.right.width;
    const float top = depth * border.top.width, bottom = depth * border.bottom.width;
    const OvRect& box = border.box;
    const OvRadii& r = border.radii;
    add_rounded_rect(cr,
                     {box.x + left, box.y + top, std::max(0.0f, box.width - left - right),
                      std::max(0.0f, box.height - top - bottom)},
                     {{r.top_left.x - left, r.top_left.y - top},
                      {r.top_right.x - right, r.top_right.y - top},
                      {r.bottom_right.x - right, r.bottom_right.y - bottom},
                      {r.bottom_left.x - left, r.bottom_left.y - bottom}});
}

// Clips to the share of the box that belongs to one side (0 top, then clockwise), cut along the mitres.
void clip_to_side(cairo_t* cr, const OvDrawBorderBuffer& border, int side) {
    const float left = border.left.width, right = border.right.width;
    const float top = border.top.width, bottom = border.bottom.width;
    const OvRect& box = border.box;
    // Rounded corners reach further in than the border is wide, so follow the mitres until they meet.
    const float reach =
        std::min(box.width / std::max(left + right, 1.0f), box.height / std::max(top + bottom, 1.0f));
    const auto corners = [&](float depth) {
        const float x0 = box.x + depth * left, x1 = box.x + box.width - depth * right;
        const float y0 = box.y + depth * top, y1 = box.y + box.height - depth * bottom;
        return std::array<OvPoint, 4>{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    };
    const auto outer = corners(0), inner = corners(reach);
    const int next = (side + 1) % 4;
    for (OvPoint point : {outer[side], outer[next], inner[next], inner[side]})
        cairo_line_to(cr, point.x, point.y);
    cairo_clip(cr);
}

OvColor shaded(OvColor color, bool dark) {
    if (!dark) return color;
    const auto darken = [](uint8_t channel) { return static_cast<uint8_t>(channel * 3 / 5); };
    return {darken(color.r), darken(color.g), darken(color.b), color.a};
}

// Draws all the way round the box in the manner of one edge. Light falls from the top left.
void draw_ring(cairo_t* cr, const OvDrawBorderBuffer& border, const OvBorderEdge& edge, bool top_or_left) {
    const auto band = [&](float from, float to, bool dark = false) {
        add_border_outline(cr, border, from);
        add_border_outline(cr, border, to);
        set_color(cr, shaded(edge.color, dark));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
    };
    switch (edge.style) {
        case OV_LINE_SOLID: return band(0, 1);
        case OV_LINE_INSET: return band(0, 1, top_or_left);
        case OV_LINE_OUTSET: return band(0, 1, !top_or_left);
        case OV_LINE_DOUBLE: band(0, 1 / 3.0f); return band(2 / 3.0f, 1);
        case OV_LINE_GROOVE: band(0, 0.5f, top_or_left); return band(0.5f, 1, !top_or_left);
        case OV_LINE_RIDGE: band(0, 0.5f, !top_or_left); return band(0.5f, 1, top_or_left);
        case OV_LINE_DOTTED:
        case OV_LINE_DASHED:
            add_border_outline(cr, border, 0.5f);
            set_pen(cr, edge.width, edge.style);
            set_color(cr, edge.color);
            return cairo_stroke(cr);
    }
}

}  // namespace

void Painter::draw(const OvDrawBorderBuffer& border) {
    const OvBorderEdge edges[] = {border.top, border.right, border.bottom, border.left};
    const bool alike = std::ranges::all_of(
        edges, [&](const OvBorderEdge& edge) { return std::memcmp(&edge, &border.top, sizeof edge) == 0; });
    // In one piece there are no seams at the mitres.
    if (alike && border.top.style <= OV_LINE_DOUBLE) return draw_ring(cr_, border, border.top, false);

    for (int side = 0; side < 4; ++side) {
        if (edges[side].width == 0) continue;
        const SavedState saved(cr_);
        clip_to_side(cr_, border, side);
        draw_ring(cr_, border, edges[side], side == 0 || side == 3);
    }
}

}  // namespace host
