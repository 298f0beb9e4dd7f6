// One paragraph of a text area: its text, the line break that ends it, and the lines it was wrapped into.
#pragma once

#include <vector>

#include "core/html/forms/ShapedText.h"
#include "core/html/forms/TextRuler.h"

namespace orvane {

class Block {
public:
    // A stretch of the display text.
    struct Line {
        size_t start = 0;
        size_t length = 0;
        Label label;
    };

    // Columns count display code points.
    struct LineColumn {
        size_t line = 0;
        size_t column = 0;
    };

    // `terminator` is a literal: "\r\n", "\r", "\n", or "" for the last paragraph.
    Block(ShapedText text, std::string_view terminator) : text_(std::move(text)), terminator_(terminator) {}

    const ShapedText& text() const { return text_; }
    std::string_view terminator() const { return terminator_; }

    // Breaks before the first character that does not fit, wherever in a word that is. Does nothing when
    // font and width are those of the last call, unless `remeasure` says that the characters' widths changed.
    void layout(const TextRuler& ruler, float width, bool remeasure = false);

    // ---- The rest is for a paragraph that has been wrapped, and so has at least one line. ----

    const std::vector<Line>& lines() const { return lines_; }
    std::u32string_view text_of(const Line& line) const {
        return text_.display().substr(line.start, line.length);
    }

    // `offset` is logical. Where two lines meet, it is at the end of the upper one.
    LineColumn locate(size_t offset) const;
    // A column beyond its line runs on into the next.
    size_t offset_at(LineColumn place) const {
        return text_.to_logical(lines_[place.line].start + place.column);
    }
    // From the start of the line.
    float x_of(LineColumn place, const TextRuler& ruler) const;
    // The nearer edge of the character at `x`; from its very middle, the left one.
    size_t column_at(size_t line, float x, const TextRuler& ruler) const;

private:
    void add_line(size_t start, size_t end, float width);

    ShapedText text_;
    std::string_view terminator_;
    std::vector<Line> lines_;
    FontHandle wrapped_font_ = 0;
    float wrapped_width_ = 0;
};

}  // namespace orvane
