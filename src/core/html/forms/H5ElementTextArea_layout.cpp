// How a text area wraps, scrolls and paints its paragraphs.
#include <algorithm>

#include "common/public/number_util.h"
#include "core/html/forms/H5ElementTextArea.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

// Keeps the caret at the start of a line, or at the end of a right-to-left one, inside the clip.
constexpr float kCaretInset = 1;

}  // namespace

bool H5ElementTextArea::parse_layout_styles(bool force) {
    // A forced restyle follows new fonts or new widths from the host, which keep their handles. The lines
    // follow in the layout pass: a pending layout before then would pass a key for an edit.
    if (force) widths_changed_ = true;
    return H5ElementEditable::parse_layout_styles(force);
}

void H5ElementTextArea::parse_render_styles(bool force) {
    if (force || is_dirty(Dirty::RenderStyles)) {
        right_to_left_ = H5CssStyleReader(*this).read_text(atoms::kDirection, "ltr") == "rtl";
    }
    H5ElementEditable::parse_render_styles(force);
}

// ---- The layout pass ----

void H5ElementTextArea::apply_layout(float dt) {
    H5ElementTag::apply_layout(dt);
    sync_layout();
}

void H5ElementTextArea::on_box_changed() {
    H5ElementTag::on_box_changed();
    pending_ = {.layout = true, .caret = true, .selection = true};
}

void H5ElementTextArea::sync_layout() {
    if (std::exchange(laid_out_font_, font_.handle) != font_.handle) pending_.layout = pending_.caret = true;
    // A new padding or border changes the width for the text, but not the box.
    pending_.layout |= get_content_rect().width != text_extent_.width || widths_changed_;

    const Pending pending = std::exchange(pending_, {.layout = false});
    if (pending.layout) relayout();
    if (pending.caret) on_caret_moved();
    if (pending.selection) on_selection_changed();
}

void H5ElementTextArea::relayout() {
    const float width = get_content_rect().width;
    placeholder_label_.width = ruler().text_width(shaped_placeholder().display());
    blocks_.layout(ruler(), width, std::exchange(widths_changed_, false));
    text_extent_ = {width, static_cast<float>(blocks_.row_count()) * line_height()};
    // There may be less text to scroll through.
    scroll_to(scroll_offset());
}

void H5ElementTextArea::on_caret_moved() {
    if (selection_active_) return;
    scroll_into_view(caret_);
    const Point point = position_to_point(caret_);
    post_state_event("clicked", point, point);
}

void H5ElementTextArea::on_selection_changed() {
    if (!selection_active_ || moved_last_ == Mark::Caret) return;
    scroll_into_view(position_of(moved_last_));
    if (has_selection()) post_state_event("selected", position_to_point(head_), position_to_point(tail_));
}

void H5ElementTextArea::scroll_into_view(TextPosition position) {
    const Rect content = get_content_rect();
    const float bottom = position_to_point(position).y;
    const float shift = bottom > content.bottom() ? bottom - content.bottom()
                                                  : std::min(bottom - line_height() - content.y, 0.0f);
    scroll_to(scroll_offset() + Point{0, shift});
}

// ---- Points, in the element's own coordinates and as the text is scrolled ----

Point H5ElementTextArea::line_origin(size_t row, const Block::Line& line) const {
    const Rect content = get_content_rect();
    return {right_to_left_ ? content.right() - line.label.width : content.x,
            content.y + static_cast<float>(row) * line_height() - scroll_offset().y};
}

// At the bottom of the position's line. Pages get x as if every line started at the left.
Point H5ElementTextArea::position_to_point(TextPosition position) const {
    const Block& block = blocks_[position.paragraph];
    const Block::LineColumn place = block.locate(position.offset);
    const size_t row = blocks_.rows_before(position.paragraph) + place.line;
    return {get_content_rect().x + block.x_of(place, ruler()),
            line_origin(row + 1, block.lines()[place.line]).y};
}

TextPosition H5ElementTextArea::position_from_point(Point point) const {
    // Cut towards zero, so the first row reaches one line higher.
    const int row = truncate_to_int((point.y - get_content_rect().y + scroll_offset().y) / line_height());
    if (row < 0) return {};

    auto line = static_cast<size_t>(row);
    for (size_t paragraph = 0; paragraph < blocks_.size(); ++paragraph) {
        const Block& block = blocks_[paragraph];
        if (line < block.lines().size()) {
            const float x = point.x - line_origin(0, block.lines()[line]).x;
            return {paragraph, block.offset_at({line, block.column_at(line, x, ruler())})};
        }
        line -= block.lines().size();
    }
    return blocks_.end_position();
}

// ---- Painting ----

void H5ElementTextArea::paint_content(const PaintContext& context) {
    // The host may have sent text between the update and the paint.
    if (pending_.layout || widths_changed_) relayout();

    const ContentClipScope clip(context, *this);
    if (blocks_.is_empty()) {
        const Rect content = get_content_rect();
        const float indent = right_to_left_ ? std::max(content.width - placeholder_label_.width, 0.0f) : 0;
        draw_placeholder(context, {content.x + indent, content.y}, Shadow::Blurred);
    } else {
        if (has_selection() && !pending_.selection && is_focused()) paint_selection(context);
        paint_lines(context);
    }
    if (!has_selection() && !pending_.caret && caret_is_lit()) paint_caret(context);
}

void H5ElementTextArea::paint_lines(const PaintContext& context) {
    size_t row = 0;
    for (const Block& block : blocks_) {
        for (const Block::Line& line : block.lines()) {
            draw_label(context, line.label, line_origin(row++, line), get_styles().color, Shadow::None);
        }
    }
}

void H5ElementTextArea::paint_selection(const PaintContext& context) {
    const auto [first, last] = std::minmax(head_, tail_);
    const TextRuler measure = ruler();
    size_t rows_above = blocks_.rows_before(first.paragraph);
    for (size_t paragraph = first.paragraph; paragraph <= last.paragraph; ++paragraph) {
        const Block& block = blocks_[paragraph];
        const Block::LineColumn from = block.locate(paragraph == first.paragraph ? first.offset : 0);
        const Block::LineColumn to =
            block.locate(paragraph == last.paragraph ? last.offset : block.text().size());
        for (size_t i = from.line; i <= to.line; ++i) {
            const Block::Line& line = block.lines()[i];
            const float left = i == from.line ? block.x_of(from, measure) : 0;
            const float right = i == to.line ? block.x_of(to, measure) : line.label.width;
            draw_highlight(context, line_origin(rows_above + i, line),
                           {left, 0, right - left, line_height()});
        }
        rows_above += block.lines().size();
    }
}

void H5ElementTextArea::paint_caret(const PaintContext& context) {
    const Block& block = blocks_[caret_.paragraph];
    const Block::LineColumn place = block.locate(caret_.offset);
    Point origin = line_origin(blocks_.rows_before(caret_.paragraph) + place.line, block.lines()[place.line]);
    origin.x += block.x_of(place, ruler()) + (right_to_left_ ? -kCaretInset : kCaretInset);
    draw_caret(context, origin, {0, 0}, {0, line_height()});
    caret_rect_->set_rect({origin.x, origin.y, 0, line_height()});
}

}  // namespace orvane
