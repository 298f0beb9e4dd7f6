// The drawing calls of a laid-out text field: its items joined into batches, put into visual order and cut
// off with an ellipsis. The list is kept, so that an unchanged field costs no work on its text.
#pragma once

#include "core/html/text/InlineLayout.h"

namespace orvane {

class H5DocumentContainer;

struct InlineDraw {
    enum class Kind : uint8_t { Text, Image, Ellipsis };

    WeakPtr<H5Element> element;  // The text node or the image.
    Point origin;                // In the field's own coordinates.
    Rect box;                    // From the origin.
    float line_top = 0;          // In the content box; lines below the visible area are skipped.
    uint32_t segment = 0;
    float letter_spacing = 0;  // What the host is to add.
    Kind kind = Kind::Text;    // In what would be padding before the text.
    std::string text;
};

using InlineDrawList = std::vector<InlineDraw>;

// `content` is the field's content box in its own coordinates.
void build_draw_list(const InlineLayout& layout, const InlineStyle& style, const Rect& content,
                     H5DocumentContainer& container, InlineDrawList& draws);

}  // namespace orvane
