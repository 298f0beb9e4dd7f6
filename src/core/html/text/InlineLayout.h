// Breaks the text and images below a text field into lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/public/geometry.h"
#include "common/public/km_object.h"
#include "core/html/document/paint_types.h"
#include "core/html/style/style_keywords.h"
#include "core/html/text/shaping/complex_text.h"

namespace orvane {

class H5Element;
class H5ElementTag;
class TextMeasurer;

inline constexpr std::string_view kVerticalAlignKeywords =
    "baseline;sub;super;top;text-top;middle;bottom;text-bottom";
enum class VerticalAlign : uint8_t { Baseline, Sub, Super, Top, TextTop, Middle, Bottom, TextBottom };

inline constexpr std::string_view kTextAlignKeywords = "left;right;center;justify";
enum class TextAlign : uint8_t { Left, Right, Center, Justify };

inline constexpr std::string_view kWordBreakKeywords = "break-all;break-word";
enum class WordBreak : uint8_t { BreakAll, BreakWord };

inline constexpr std::string_view kTextDirectionKeywords = "ltr;rtl";
enum class TextDirection : uint8_t { Ltr, Rtl };

inline constexpr std::string_view kHyphensKeywords = "none;manual;auto";
enum class Hyphens : uint8_t { None, Manual, Auto };

// How wide a character of `font` is. A font that the host did not make is measured here, as a text node
// measures itself then: each byte of the character's UTF-8 is as wide as the font's size.
float glyph_width(TextMeasurer& measurer, const FontRecord& font, char32_t character);
// That of a run, with `spacing` after each character; the host measures it in one piece when `whole_text` is
// set.
float run_width(TextMeasurer& measurer, const FontRecord& font, std::u32string_view text, int16_t spacing,
                bool whole_text);
// The height of a line of text in `font`.
float line_height_of(const FontRecord& font);

// All of a text field's own style that bears on its lines.
struct InlineStyle {
    float line_height = 0;  // The least height of a line, in pixels.
    float letter_spacing = 0;
    int line_clamp = 0;  // The number of lines shown; 0 shows all.
    VerticalAlign vertical_align = VerticalAlign::Top;
    TextAlign text_align = TextAlign::Left;
    WordBreak word_break = WordBreak::BreakAll;
    TextDirection direction = TextDirection::Ltr;
    Hyphens hyphens = Hyphens::None;
    WhiteSpace white_space = WhiteSpace::Normal;
    FontHandle font = 0;  // Of the ellipsis.

    static InlineStyle read(const H5ElementTag& field);

    friend bool operator==(const InlineStyle&, const InlineStyle&) = default;

    bool is_rtl() const { return direction == TextDirection::Rtl; }
    // `line` counts from 1.
    bool is_last_shown(int line) const { return line == line_clamp; }
    bool shows(int line) const { return line_clamp == 0 || line <= line_clamp; }
};

// A piece of text that is not broken any further, or an image. The runs of one text that follow each other on
// a line make one piece, where nothing in them is drawn right to left, or cut off by an ellipsis.
struct InlineItem {
    WeakPtr<H5Element> element;  // The text node or the image.
    Rect box;                    // In the field's content box; x and y are whole pixels.
    float center_shift = 0;      // How far centring has moved the line.
    int line = 1;
    uint32_t segment = 0;  // Neighbours with the same number are drawn with one call.
    uint32_t text_offset = 0;
    uint32_t text_length = 0;  // 0 for an image.
    RunKind kind = RunKind::Other;

    bool is_image() const { return text_length == 0; }
};

// The height of each line, in whole pixels. That of the first line is kept in place, so that a field of one
// line, as most are, keeps its lines without a block of the heap.
class LineHeights {
public:
    size_t size() const { return count_; }
    float operator[](size_t line) const { return line == 0 ? first_ : more_[line - 1]; }
    void push_back(float height) {
        if (count_++ == 0) {
            first_ = height;
        } else {
            more_.push_back(height);
        }
    }
    void clear() {
        count_ = 0;
        more_.clear();
    }

private:
    float first_ = 0;
    uint32_t count_ = 0;
    std::vector<float> more_;
};

struct InlineLayout {
    std::vector<InlineItem> items;  // In reading order.
    std::u32string text;            // That of all items.
    LineHeights line_heights;
    Size size;  // Of the lines that are shown.
    float ellipsis_width = 0;
    bool has_complex = false;  // The last text node holds a right-to-left script.

    // Replaces the result. A `max_width` of NaN never wraps.
    void run(const H5ElementTag& field, const InlineStyle& style, float max_width);

    std::u32string_view text_of(const InlineItem& item) const {
        return std::u32string_view(text).substr(item.text_offset, item.text_length);
    }
};

}  // namespace orvane
