#include "core/html/forms/Block.h"

#include "platform/utf.h"

namespace orvane {

void Block::layout(const TextRuler& ruler, float width, bool remeasure) {
    if (!remeasure && !lines_.empty() && ruler.font == wrapped_font_ && width == wrapped_width_) return;
    wrapped_font_ = ruler.font;
    wrapped_width_ = width;
    lines_.clear();

    const std::u32string_view display = text_.display();
    size_t start = 0;
    float filled = 0;
    for (size_t i = 0; i < display.size(); ++i) {
        const float advance = ruler.char_width(display[i]);
        // A first character that is wider than the box leaves an empty line above it.
        if (filled + advance > width) {
            add_line(start, i, filled);
            start = i;
            filled = 0;
        }
        filled += advance;
    }
    add_line(start, display.size(), filled);
}

void Block::add_line(size_t start, size_t end, float width) {
    lines_.push_back(
        {start, end - start, {utf32_to_utf8(text_.display().substr(start, end - start)), width}});
}

Block::LineColumn Block::locate(size_t offset) const {
    const size_t shown = text_.to_display(offset);
    size_t line = 0;
    while (shown > lines_[line].start + lines_[line].length) ++line;
    return {line, shown - lines_[line].start};
}

float Block::x_of(LineColumn place, const TextRuler& ruler) const {
    return ruler.text_width(text_of(lines_[place.line]).substr(0, place.column));
}

size_t Block::column_at(size_t line, float x, const TextRuler& ruler) const {
    const std::u32string_view characters = text_of(lines_[line]);
    float left = 0;
    for (size_t column = 0; column < characters.size(); ++column) {
        const float advance = ruler.char_width(characters[column]);
        if (x < left + advance) return x > left + advance / 2 ? column + 1 : column;
        left += advance;
    }
    return x > 0 ? characters.size() : 0;
}

}  // namespace orvane
