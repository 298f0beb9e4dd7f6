// Paints an element's own box: its shadow, then its background, then its borders.
#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/PaintContext.h"
#include "core/html/layout/background_placement.h"

namespace orvane {
namespace {

// Turns an element's computed shadow, background and border values into paint records and hands
// each to the context's container, along with the element's object id and a global matrix. The two
// entry points, paint_box and paint_background, decide what is worth drawing and build a
// BoxPainter that lives for that one call. The painter takes the layout size, the combined opacity
// and the roundness once at its construction, so the layout must be settled before it is made.
// Border radii follow the outer box, background radii are cut down to the inner edge of the
// borders, and shadow radii grow with the spread.
bool has_shadow(const H5CssBoxShadow& shadow) {
    return shadow.offset_x.has_units() || shadow.offset_y.has_units() || shadow.blur.has_units() ||
           shadow.spread.has_units();
}

// A corner that is sharper than the spread stays nearly as sharp.
float spread_radius(float radius, float spread) {
    radius = std::max(radius, 0.0f);
    // A negative spread always ends here and shrinks the corner, down to 0 at the least.
    if (spread <= radius) return std::max(radius + spread, 0.0f);
    // The spread is above 0 here, since it exceeds a radius of at least 0, so the division holds.
    // The sharpness runs from -1 for a square corner, which stays square, up to 0, where the
    // result meets the plain sum above. A radius of 5 with a spread of 10 gives -0.5, and so 5 +
    // 10 * 0.875 = 13.75 instead of 15.
    const float sharpness = radius / spread - 1;
    return radius + spread * (1 + sharpness * sharpness * sharpness);
}

// True only with a border record, which is why the radii are read from the border wherever this
// holds.
bool is_rounded(const H5CssBorder* border) {
    return border &&
           std::ranges::any_of(border->radii, [](const H5CssLength& radius) { return radius.value != 0; });
}

// The sides lose their fractions first: a box of 100.7 by 50.2 counts as 100 by 50.
CornerRadii resolve_radii(const H5CssBorder& border, Size box) {
    return H5CSSStyles::resolve_lengths(border.radii, std::trunc(box.width), std::trunc(box.height));
}

void clamp_radii(CornerRadii& radii, Size box) {
    // Radii come in pairs, horizontal then vertical, and each is held to half of its own side. In
    // a box of 40 by 20, a corner of 30 by 30 becomes 20 by 10.
    for (size_t i = 0; i < radii.size(); i += 2) {
        radii[i] = std::max(0.0f, std::min(radii[i], box.width * 0.5f));
        radii[i + 1] = std::max(0.0f, std::min(radii[i + 1], box.height * 0.5f));
    }
}

class BoxPainter {
public:
    BoxPainter(const PaintContext& context, H5ElementTag& element)
        : context_(context),
          element_(element),
          styles_(element.get_styles()),
          size_(element.get_layout_box().size()),
          opacity_(context.opacity * styles_.opacity),
          rounded_(is_rounded(styles_.border())) {}

    // A shadow keeps its colour whatever the opacity.
    void paint_shadow(const H5CssBoxShadow& shadow) const {
        const float spread = shadow.spread.value;
        // The spread pushes out all four sides: an offset of 4 and a spread of 10 put a box 100
        // wide at -6 with a width of 120.
        BoxShadowPaint paint{.box = {shadow.offset_x.value - spread, shadow.offset_y.value - spread,
                                     size_.width + 2 * spread, size_.height + 2 * spread},
                             .blur = shadow.blur.value,
                             .color = shadow.color,
                             .inset = shadow.inset};
        if (const H5CssBorder* border = styles_.border()) {
            for (size_t i = 0; i < paint.radii.size(); ++i) {
                paint.radii[i] = spread_radius(border->radii[i].value, spread);
            }
        }
        context_.container.draw_box_shadow(context_.target, element_.object_id(), element_.getGlobalMatrix(),
                                           paint);
    }

    // The background lies inside the borders.
    void paint_background(const H5CssBackground& background) const {
        BackgroundPaint paint{.box = element_.get_local_box(), .color = faded(background.color, opacity_)};
        Matrix2D matrix = element_.getGlobalMatrix();
        if (const H5CssBorder* border = styles_.border()) {
            // With a border record the origin moves to the padding corner through the matrix, so
            // the box itself then starts at 0, 0. Leaving the offset in the box as well would
            // apply it twice.
            const Rect inside = element_.get_padding_rect();
            matrix = matrix.translated(inside.origin());
            paint.box = {0, 0, inside.width, inside.height};
            if (rounded_) paint.radii = inner_radii(*border, inside);
        }
        if (background.image) {
            paint.image = background.image.get();
            paint.tint = image_tint();
            place_background_image(background, context_.container.get_image_size(paint.image), paint);
        }
        context_.container.draw_background(context_.target, element_.object_id(), matrix, paint);
    }

    void paint_borders(const H5CssBorder& border) const {
        BorderPaint paint{.left = edge_paint(border.left),
                          .top = edge_paint(border.top),
                          .right = edge_paint(border.right),
                          .bottom = edge_paint(border.bottom)};
        if (rounded_) {
            paint.radii = resolve_radii(border, size_);
            clamp_radii(paint.radii, size_);
        }
        // A border image record can be there without an image, so both are tested.
        if (border.image && border.image->image) add_border_image(*border.image, paint);
        context_.container.draw_borders(context_.target, element_.object_id(), element_.getGlobalMatrix(),
                                        paint, element_.get_local_box());
    }

private:
    // Images take the element's own opacity, but not that of its ancestors.
    WebColor image_tint() const { return faded(kNoTint, styles_.opacity); }

    BorderEdgePaint edge_paint(const H5CssBorderEdge& edge) const {
        // The fraction of a width is dropped, as get_padding_rect does, so that the background
        // starts where the border ends: 2.6 counts as 2 in both.
        return {truncate_to<int16_t>(edge.width.value), edge.style, faded(edge.color, opacity_)};
    }

    CornerRadii inner_radii(const H5CssBorder& border, const Rect& inside) const {
        const float right = std::trunc(border.right.width.value);
        const float bottom = std::trunc(border.bottom.width.value);
        // Two entries for each corner, from the top left clockwise: the width of the vertical
        // border beside it, then that of the horizontal one. The order must match that of the
        // radii.
        const CornerRadii adjacent{inside.x, inside.y, right, inside.y, right, bottom, inside.x, bottom};
        CornerRadii radii = resolve_radii(border, inside.size());
        // A radius of 10 beside a left border of 4 and a top border of 2 leaves 6 by 8. A border
        // thicker than the radius gives a negative number, which the clamp turns into a square
        // corner.
        for (size_t i = 0; i < radii.size(); ++i) radii[i] -= adjacent[i];
        clamp_radii(radii, size_);
        return radii;
    }

    void add_border_image(const H5CssBorderImage& image, BorderPaint& paint) const {
        paint.image = image.image.get();
        paint.tint = image_tint();
        const Size natural = context_.container.get_image_size(paint.image);
        const auto slice = [](const H5CssLength& length, float whole) {
            return truncate_to<int32_t>(length.resolve(whole));
        };
        // Left and right slices resolve against the image's width, top and bottom against its
        // height: 25% of an image 64 wide is 16.
        paint.nine_slice = {
            image.repeat,
            image.model,
            {slice(image.slices.left, natural.width), slice(image.slices.top, natural.height),
             slice(image.slices.right, natural.width), slice(image.slices.bottom, natural.height)}};
        paint.source = {image.source.x.value, image.source.y.value, image.source.width.value,
                        image.source.height.value};
        // A source side of 0 stands for the image's full side, for each axis on its own.
        if (paint.source.width == 0) paint.source.width = natural.width;
        if (paint.source.height == 0) paint.source.height = natural.height;
    }

    const PaintContext& context_;
    H5ElementTag& element_;
    // Must stay declared above opacity_ and rounded_, whose initialisers read it.
    const H5CSSStyles& styles_;
    const Size size_;
    // For colours only: an element at 0.5 under a context at 0.5 has its colours faded by 0.25,
    // but its images by 0.5.
    const float opacity_;
    const bool rounded_;
};

}  // namespace

void H5ElementTag::paint_box(PaintContext& context) {
    const BoxPainter painter(context, *this);
    if (has_shadow(get_styles().box_shadow())) painter.paint_shadow(get_styles().box_shadow());
    const H5CssBackground* background = get_styles().background();
    // A transparent colour still needs painting when there is an image over it.
    if (background && (background->color.alpha != 0 || background->image))
        painter.paint_background(*background);
    if (const H5CssBorder* border = get_styles().border()) painter.paint_borders(*border);
}

// Draws the background alone, under the same test as paint_box, without shadow or borders.
void H5ElementTag::paint_background(PaintContext& context) {
    const H5CssBackground* background = get_styles().background();
    if (background && (background->color.alpha != 0 || background->image))
        BoxPainter(context, *this).paint_background(*background);
}

}  // namespace orvane
