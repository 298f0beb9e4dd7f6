/*
 * Paints one piece of text in layers: the shadow first, so that it lies beneath, then the text,
 * then the underline and line-through. paint_text builds one TextPaint from the styled element and
 * hands it to each layer, which keeps font, box and spacing the same in all. Colours are faded by
 * the context's opacity as the paint is built; the shadow's colour is faded separately.
 */
#include "core/html/text/text_painting.h"

#include <algorithm>
#include <cstdlib>

#include "common/public/Profiler.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {
namespace {

// Heights count down from the top of the text box. With size 24, height 30 and descent -6 the
// thickness is 2, the underline lies at 28 and the line-through at 18. A size below 10 still gets
// a thickness of 1.
void paint_decorations(const PaintContext& context, DrawId id, const Matrix2D& matrix, const FontRecord& font,
                       const TextPaint& text) {
    const auto draw_at = [&](int y) {
        const LinePaint line{.from = {0, static_cast<float>(y)},
                             .to = {text.box.width, static_cast<float>(y)},
                             .width = std::max<uint32_t>(font.size / 10, 1),
                             .color = text.color};
        context.container.draw_line(context.target, id, matrix, line);
    };
    if (font.decoration & kFontUnderline) draw_at(font.metrics.height - std::abs(font.metrics.descent) / 3);
    if (font.decoration & kFontLineThrough) draw_at(font.metrics.height / 2 + 3);
}

}  // namespace

TextPaint text_paint_of(const PaintContext& context, const H5ElementTag& styled) {
    const H5CSSStyles& styles = styled.get_styles();
    const FontRecord* font = styled.get_font();
    return {.font = font ? font->handle : 0,
            .color = faded(styles.color, context.opacity),
            .stroke_width = styles.text_stroke().width,
            .stroke_color = faded(styles.text_stroke().color, context.opacity)};
}

void paint_text_shadow(const PaintContext& context, DrawId id, const Matrix2D& matrix, std::string_view text,
                       const TextPaint& paint, const TextShadow& shadow) {
    if (!shadow.is_visible()) return;
    TextPaint shadow_paint = paint;
    // The stroke takes the shadow's colour too but keeps its width, so outlined text casts an
    // outlined shadow.
    shadow_paint.color = shadow_paint.stroke_color = faded(shadow.color, context.opacity);
    shadow_paint.shadow_blur = shadow.blur;
    const Point offset{static_cast<float>(shadow.x), static_cast<float>(shadow.y)};
    context.container.draw_text(context.target, id, matrix.translated(offset), text, shadow_paint);
}

void paint_text(const PaintContext& context, const H5ElementTag& styled, DrawId id, std::string_view text,
                const Matrix2D& matrix, Size size, float letter_spacing) {
    OV_PROFILE_ZONE("orvane::H5ElementText::paintText");
    TextPaint paint = text_paint_of(context, styled);
    paint.box = {0, 0, size.width, size.height};
    paint.letter_spacing = letter_spacing;

    paint_text_shadow(context, id, matrix, text, paint, styled.get_styles().text_shadow());
    context.container.draw_text(context.target, id, matrix, text, paint);
    // Without a font there are no metrics to place the lines by, so they are skipped.
    if (const FontRecord* font = styled.get_font()) paint_decorations(context, id, matrix, *font, paint);
}

}  // namespace orvane
