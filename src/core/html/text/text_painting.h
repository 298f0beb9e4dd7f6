// Draws a piece of text in an element's style. The context is the one for that element's content, so its
// opacity includes the element's own: see PaintContext::faded_by.
#pragma once

#include <string_view>

#include "core/html/css/TextShadow.h"
#include "core/html/layout/PaintContext.h"

namespace orvane {

class H5ElementTag;

// The element's font, colour and stroke.
TextPaint text_paint_of(const PaintContext& context, const H5ElementTag& styled);

// Draws the shadow, if it is visible, of a text that is about to be drawn with `paint`.
void paint_text_shadow(const PaintContext& context, DrawId id, const Matrix2D& matrix, std::string_view text,
                       const TextPaint& paint, const TextShadow& shadow);

// Draws the shadow, the text, and the underline and line-through. `matrix` places the text box, which has
// the given size. The host adds `letter_spacing` after each character.
void paint_text(const PaintContext& context, const H5ElementTag& styled, DrawId id, std::string_view text,
                const Matrix2D& matrix, Size size, float letter_spacing = 0);

}  // namespace orvane
