/*
 * Supplies the list of inherited names that the cascade consults when a declaration changes, and
 * the slower paths behind the reader's inline length reads.
 */
#include "core/html/style/H5CssStyleReader.h"

#include <algorithm>

#include "core/html/document/H5Document.h"

namespace orvane {

// True makes the cascade restyle everything below in full; a name missing here reaches only
// descendants that declare "inherit".
bool is_inherited_property(Atom name) {
    constexpr Atom kInherited[] = {
        atoms::kColor,          atoms::kTextStrokeWidth, atoms::kTextStrokeColor, atoms::kWhiteSpace,
        atoms::kFontSize,       atoms::kFontFamily,      atoms::kFontWeight,      atoms::kFontStyle,
        atoms::kTextDecoration, atoms::kCursor,
    };
    return std::ranges::find(kInherited, name) != std::end(kInherited);
}

H5CssLength H5CssStyleReader::convert_to_pixels(H5CssLength length) const {
    // Without a document the length keeps its unit, so callers may still get a font-relative one.
    if (const H5Document* document = element_.get_document()) {
        document->to_pixels(length, element_.get_font_size());
    }
    return length;
}

H5CssBoxShadow H5CssStyleReader::read_box_shadow() const {
    // Each longhand falls back on its own, so a partly declared shadow mixes declared values with
    // these defaults.
    return {.offset_x = read_length(atoms::kBoxShadowOffsetX, css_length_none),
            .offset_y = read_length(atoms::kBoxShadowOffsetY, css_length_none),
            .blur = read_length(atoms::kBoxShadowBlurRadius, css_length_none),
            .spread = read_length(atoms::kBoxShadowSpreadRadius, css_length_none),
            .color = read_color(atoms::kBoxShadowColor, web_color_zero)};
}

}  // namespace orvane
