// Measures text in one font.
#pragma once

#include "common/public/TextMeasurer.h"
#include "core/html/document/paint_types.h"

namespace orvane {

// A line of display text, ready to draw.
struct Label {
    std::string utf8;
    float width = 0;
};

// Everything is 0 wide for an element that has no font yet, or no document any more.
struct TextRuler {
    TextMeasurer* measurer = nullptr;
    FontHandle font = 0;

    float char_width(char32_t character) const {
        return measurer && font ? measurer->measure_char_width(character, font) : 0;
    }
    // The sum of the characters' widths, unless the host is to measure the text `as_one_run`.
    float text_width(std::u32string_view text, bool as_one_run = false) const {
        return measurer && font && !text.empty() ? measurer->measure_text_width(text, font, 0, as_one_run)
                                                 : 0;
    }
};

}  // namespace orvane
