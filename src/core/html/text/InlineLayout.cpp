#include "core/html/text/InlineLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <span>

#include "common/public/number_util.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/H5CssStyleReader.h"
#include "platform/utf.h"

namespace orvane {
namespace {

class LineBreaker {
public:
    static constexpr size_t kRunsAtOnce = 16;
    // Past this many entries, a buffer of the thread's gives its room back.
    static constexpr size_t kMostKept = 4096;

    LineBreaker(InlineLayout& result, const H5ElementTag& field, H5DocumentContainer& container,
                const InlineStyle& style, float max_width, bool may_join)
        : result_(result),
          field_(field),
          container_(container),
          style_(style),
          max_width_(max_width),
          wraps_(style.white_space != WhiteSpace::Nowrap),
          collapses_(style.white_space == WhiteSpace::Normal && field.get_tag_name() != "pre"),
          may_join_runs_(may_join && !style.is_rtl() && style.line_clamp == 0),
          font_(field.get_font()) {
        lines_.clear();
        if (lines_.capacity() > kMostKept) lines_ = {};
    }

    // False when the field turned out to hold a right-to-left script after runs were joined: the drawing
    // order looks ahead over the kinds of the items that follow, which joined pieces would hide, so the
    // field must be laid out again without joining.
    bool run() {
        result_.ellipsis_width = font_ ? 3 * advance(U'.') : 0;
        add_children(field_);
        if (joined_any_ && holds_complex_) return false;
        // After a final line break there is no further line to make room for.
        close_line(line_is_open_);
        for (size_t line = 0; line < lines_.size(); ++line) align_line(line);
        return true;
    }

private:
    struct Line {
        size_t first_item;
        float width;
    };

    void add_children(const H5ElementTag& parent) {
        for (const ObjectPtr<H5Element>& child : parent.get_children()) {
            if (child->is_kind(ElementKind::Text)) {
                add_text(*child);
            } else if (child->is_kind(ElementKind::BR)) {
                new_line();
                line_is_open_ = false;
            } else if (child->is_kind(ElementKind::Image)) {
                add_image(*child->as_tag());
            } else if (const H5ElementTag* tag = child->as_tag()) {
                add_children(*tag);
            }
        }
    }

    void add_image(H5ElementTag& image) {
        node_ = &image;
        joins_last_item_ = false;
        line_is_open_ = true;
        add_item({}, image.get_display_size(), RunKind::Other);
    }

    void add_text(H5Element& node) {
        node_ = &node;
        font_ = node.get_font();
        line_is_open_ = true;
        const ComplexTextOptions options{.host_order = container_.get_texture_formats().shapes_text != 0,
                                         .collapse = collapses_};
        std::u32string& text = scratch_.text;
        std::vector<TextRun>& runs = scratch_.runs;
        utf8_to_utf32(node.get_text_content(), text);
        runs.clear();
        // A run holds a character at least: room for the runs of a short text comes in one step.
        runs.reserve(std::min(text.size(), kRunsAtOnce));
        result_.has_complex = split_text_runs(text, runs, options);
        holds_complex_ = holds_complex_ || result_.has_complex;
        joins_runs_ = may_join_runs_ && !holds_complex_;
        joins_last_item_ = false;
        // Room for the usual case in one step rather than by doubling: one item for a line of joined runs,
        // else one a run.
        reserve_more(result_.items, joins_runs_ ? 1 : runs.size());
        reserve_more(result_.text, text.size());
        for (const TextRun& run : runs) add_run(run.text, run.kind);
        ++segment_;
        // A long text gives its room back rather than holding it for the thread's life.
        if (text.capacity() > kMostKept) text = {};
        if (runs.capacity() > kMostKept) runs = {};
    }

    template <class List>
    static void reserve_more(List& list, size_t more) {
        if (list.capacity() < list.size() + more)
            list.reserve(std::max(list.size() + more, 2 * list.capacity()));
    }

    void add_run(std::u32string_view text, RunKind kind) {
        const bool is_space = kind == RunKind::WhiteSpace;
        if (text.empty() || (collapses_ && is_space && at_line_start())) return;
        if (is_space && text.front() == U'\n' && wraps_ && !collapses_) return new_line();

        // Joined letters are measured, placed and wrapped in one piece.
        const bool joined = kind == RunKind::Arabic;
        const float width = run_width(text, joined);
        if (fits(width)) {
            // The ellipsis may have to stand in the middle of this run.
            const bool may_be_cut =
                on_last_line() && !joined && width + pen_.x + 3 * advance(U'.') > max_width_;
            return may_be_cut ? place_chars(text, kind) : place_item(text, width, kind);
        }
        if (style_.word_break == WordBreak::BreakWord) return wrap_word(text, width, kind);
        if (joined) {
            new_line();
            return place_item(text, width, kind);
        }
        on_last_line() ? place_chars(text, kind) : break_between_chars(text, kind);
    }

    void wrap_word(std::u32string_view text, float width, RunKind kind) {
        const auto may_be_cut = [&] { return on_last_line() && kind != RunKind::Arabic; };
        if (may_be_cut() || width > max_width_) return place_chars(text, kind);
        new_line();
        if (kind == RunKind::WhiteSpace) return;
        may_be_cut() ? place_chars(text, kind) : place_item(text, width, kind);
    }

    void break_between_chars(std::u32string_view text, RunKind kind) {
        const bool hyphenates = style_.hyphens == Hyphens::Auto;
        const float hyphen_width = hyphenates ? advance(U'-') : 0;
        float available = max_width_ - pen_.x;
        std::u32string piece;
        float piece_width = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const float char_width = advance(text[i]);
            if (char_width + piece_width + hyphen_width > available) {
                if (!piece.empty())
                    place_item(hyphenates ? piece + U'-' : piece, piece_width + hyphen_width, kind);
                new_line();
                if (on_last_line()) return place_chars(text.substr(i), kind);
                available = max_width_;
                piece.clear();
                piece_width = 0;
            }
            piece += text[i];
            piece_width += char_width;
        }
        place_item(piece, piece_width, kind);
    }

    void place_chars(std::u32string_view text, RunKind kind) {
        for (size_t i = 0; i < text.size(); ++i) place_item(text.substr(i, 1), advance(text[i]), kind);
    }

    void place_item(std::u32string_view text, float width, RunKind kind) {
        add_item(text, {width, font_ ? line_height_of(*font_) : 0}, kind);
        // Where the host cannot space letters, each piece is drawn on its own.
        if (std::abs(style_.letter_spacing) >= FLT_EPSILON &&
            !container_.get_texture_formats().applies_letter_spacing) {
            ++segment_;
        }
    }

    void add_item(std::u32string_view text, Size size, RunKind kind) {
        if (!fits(size.width) && !at_line_start()) {
            result_.size.width = max_width_;
            new_line();
        }
        if (!text.empty() && continues_last_item()) {
            join_last_item(text, size, kind);
            joined_any_ = true;
        } else {
            set_space_apart();
            result_.items.push_back({.element = node_,
                                     .box = {std::trunc(pen_.x), std::trunc(pen_.y), size.width, size.height},
                                     .line = line_number(),
                                     .segment = segment_,
                                     .text_offset = static_cast<uint32_t>(result_.text.size()),
                                     .text_length = static_cast<uint32_t>(text.size()),
                                     .kind = kind});
            joins_last_item_ = joins_runs_ && !text.empty();
        }
        result_.text += text;
        pen_.x += size.width;
        result_.size.width = std::max(result_.size.width, pen_.x);
        tallest_item_ = std::max(tallest_item_, size.height);
    }

    // Whether the run being placed goes on with the last item: one of the same text, on the same line, in the
    // same batch.
    bool continues_last_item() const {
        if (!joins_last_item_) return false;
        const InlineItem& last = result_.items.back();
        return last.line == line_number() && last.segment == segment_;
    }

    // The run's width and characters join the last item. A space is held apart until what follows it joins
    // too, since a space that ends a line takes no part in its alignment.
    void join_last_item(std::u32string_view text, Size size, RunKind kind) {
        InlineItem& last = result_.items.back();
        if (kind == RunKind::WhiteSpace) {
            if (space_length_ == 0) {
                space_x_ = pen_.x;
                width_before_space_ = last.box.width;
            }
            space_length_ += static_cast<uint32_t>(text.size());
            space_width_ += size.width;
        } else {
            space_length_ = 0;
            space_width_ = 0;
            last.kind = kind;
        }
        last.box.width += size.width;
        last.box.height = std::max(last.box.height, size.height);
        last.text_length += static_cast<uint32_t>(text.size());
    }

    // The space at the end of the last item, once nothing more joins it, becomes an item of its own, as if it
    // had never joined.
    void set_space_apart() {
        if (space_length_ == 0) return;
        InlineItem& last = result_.items.back();
        InlineItem space = last;
        last.box.width = width_before_space_;
        last.text_length -= space_length_;
        space.box.x = std::trunc(space_x_);
        space.box.width = space_width_;
        space.text_offset = last.text_offset + last.text_length;
        space.text_length = space_length_;
        space.kind = RunKind::WhiteSpace;
        result_.items.push_back(space);
        space_length_ = 0;
        space_width_ = 0;
    }

    void new_line() {
        pen_ = {0, pen_.y + close_line(true)};
        tallest_item_ = 0;
        line_start_ = result_.items.size();
        ++segment_;
    }

    // Gives the line's height.
    float close_line(bool takes_room) {
        set_space_apart();
        const float height = std::max(tallest_item_, style_.line_height);
        if (takes_room && style_.shows(line_number())) result_.size.height += height;
        result_.line_heights.push_back(std::trunc(height));
        lines_.push_back({line_start_, pen_.x});
        return height;
    }

    void align_line(size_t index) {
        const Line& line = lines_[index];
        const bool is_final = index + 1 == lines_.size();
        const size_t end = is_final ? result_.items.size() : lines_[index + 1].first_item;
        const std::span<InlineItem> items =
            std::span(result_.items).subspan(line.first_item, end - line.first_item);

        const float available = field_.get_styles().width.has_units() ? max_width_ : result_.size.width;
        const bool is_clamped = style_.is_last_shown(static_cast<int>(index + 1));
        const bool ellipsis_fits = available >= line.width + result_.ellipsis_width;
        const float reserved = is_clamped && ellipsis_fits && !is_final ? result_.ellipsis_width : 0;
        const float free_width = available - line.width + trailing_space(items) - reserved;

        const float center_shift = style_.text_align == TextAlign::Center ? free_width * 0.5f : 0;
        float offset = style_.text_align == TextAlign::Right ? free_width : center_shift;
        if (style_.is_rtl()) offset = is_clamped && !ellipsis_fits ? room_beside_cut_line(items) : free_width;
        if (!(offset >= 0.001f)) return;
        for (InlineItem& item : items) {
            item.box.x = std::trunc(item.box.x + offset);
            item.center_shift = center_shift;
        }
    }

    // After an Arabic word a space is drawn on the other side, so it does not trail.
    static float trailing_space(std::span<const InlineItem> items) {
        float width = 0;
        auto item = items.rbegin();
        for (; item != items.rend() && item->kind == RunKind::WhiteSpace; ++item) width += item->box.width;
        return item != items.rend() && item->kind == RunKind::Arabic ? 0 : width;
    }

    float room_beside_cut_line(std::span<const InlineItem> items) const {
        float used = result_.ellipsis_width;
        for (const InlineItem& item : items) {
            if (!(used + item.box.width < max_width_)) break;
            used += item.box.width;
        }
        return std::max(0.0f, max_width_ - used);
    }

    float advance(char32_t character) const {
        return (font_ ? glyph_width(container_, *font_, character) : 0) + style_.letter_spacing;
    }

    float run_width(std::u32string_view text, bool in_one_piece) const {
        if (!font_) return 0;
        return orvane::run_width(container_, *font_, text, truncate_to<int16_t>(style_.letter_spacing),
                                 in_one_piece);
    }

    // Everything fits an unlimited width, which is NaN.
    bool fits(float width) const { return !wraps_ || !(pen_.x + width > max_width_); }
    bool at_line_start() const { return std::abs(pen_.x) < FLT_EPSILON; }
    int line_number() const { return static_cast<int>(lines_.size() + 1); }
    bool on_last_line() const { return style_.is_last_shown(line_number()); }

    InlineLayout& result_;
    const H5ElementTag& field_;
    H5DocumentContainer& container_;
    const InlineStyle& style_;
    const float max_width_;
    const bool wraps_;
    const bool collapses_;
    // Runs join only where the order in which they are drawn never changes within a batch, and where no
    // ellipsis may cut them.
    const bool may_join_runs_;

    // The node that is being placed.
    H5Element* node_ = nullptr;
    const FontRecord* font_;

    // The thread's, for one field at a time: every layout of every text passes through here, and the
    // characters and runs of a text and the finished lines keep their room from one to the next. Found once
    // for the field, as each look-up of the thread's storage costs a call.
    struct Scratch {
        std::u32string text;
        std::vector<TextRun> runs;
        std::vector<Line> lines;
    };
    static Scratch& kept_scratch() {
        thread_local Scratch scratch;
        return scratch;
    }
    Scratch& scratch_ = kept_scratch();
    std::vector<Line>& lines_ = scratch_.lines;  // The finished ones.
    Point pen_;
    float tallest_item_ = 0;
    size_t line_start_ = 0;
    bool line_is_open_ = false;
    uint32_t segment_ = 1;

    bool holds_complex_ = false;    // some text of the field so far holds a right-to-left script
    bool joined_any_ = false;       // some run joined an item
    bool joins_runs_ = false;       // those of the text being placed
    bool joins_last_item_ = false;  // the last item is a piece of that text, which the next run may join
    uint32_t space_length_ = 0;     // the characters of the space at the end of the last item
    float space_width_ = 0;
    float space_x_ = 0;             // where that space begins
    float width_before_space_ = 0;  // the last item's width without it
};

}  // namespace

float glyph_width(TextMeasurer& measurer, const FontRecord& font, char32_t character) {
    if (font.handle == 0) return static_cast<float>(utf8_length(character) * font.size);
    return measurer.measure_char_width(character, font.handle);
}

float run_width(TextMeasurer& measurer, const FontRecord& font, std::u32string_view text, int16_t spacing,
                bool whole_text) {
    if (font.handle != 0) return measurer.measure_text_width(text, font.handle, spacing, whole_text);
    float width = 0;
    for (const char32_t character : text) width += glyph_width(measurer, font, character) + spacing;
    return width;
}

float line_height_of(const FontRecord& font) {
    return static_cast<float>(font.handle == 0 ? font.size : font.metrics.height);
}

InlineStyle InlineStyle::read(const H5ElementTag& field) {
    static const Atom kPrefixedLineClamp("-webkit-line-clamp");
    const H5CssStyleReader reader(field);
    const auto font_size = H5CssLength::px(static_cast<float>(field.get_font_size()));
    return {
        // Only absolute and font-relative units are converted, so 150% is 150 pixels.
        .line_height = reader.read_length(atoms::kLineHeight, font_size).value,
        .letter_spacing = reader.read_float(atoms::kLetterSpacing, 0),
        .line_clamp = reader.read_int(atoms::kLineClamp, reader.read_int(kPrefixedLineClamp, 0)),
        .vertical_align =
            reader.read_keyword(atoms::kVerticalAlign, kVerticalAlignKeywords, VerticalAlign::Top),
        .text_align = reader.read_keyword(atoms::kTextAlign, kTextAlignKeywords, TextAlign::Left),
        .word_break = reader.read_keyword(atoms::kWordBreak, kWordBreakKeywords, WordBreak::BreakAll),
        .direction = reader.read_keyword(atoms::kDirection, kTextDirectionKeywords, TextDirection::Ltr),
        .hyphens = reader.read_keyword(atoms::kHyphens, kHyphensKeywords, Hyphens::None),
        .white_space = field.get_white_space(),
        .font = field.get_font() ? field.get_font()->handle : 0,
    };
}

void InlineLayout::run(const H5ElementTag& field, const InlineStyle& style, float max_width) {
    H5DocumentContainer* container = field.get_container();
    for (const bool may_join : {true, false}) {
        items.clear();
        text.clear();
        line_heights.clear();
        size = {};
        has_complex = false;
        if (!container || LineBreaker(*this, field, *container, style, max_width, may_join).run()) return;
    }
}

}  // namespace orvane
