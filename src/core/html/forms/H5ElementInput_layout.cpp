// How an input measures, scrolls and paints its line.
#include <algorithm>
#include <cmath>

#include "common/public/Profiler.h"
#include "common/public/number_util.h"
#include "core/html/forms/H5ElementInput.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

// In the order of BlurDisplay, whose values are picked by a keyword's place in this list.
constexpr std::string_view kBlurDisplayKeywords = "start;cursor;end";

// How far inside the right edge the end of a selection is kept.
constexpr float kSelectionMargin = 10;

// The caret's ends, as shares of the element's height.
constexpr float kCaretTop = 0.2f;
// An element 50 high gets a caret from 10 to 40.
constexpr float kCaretBottom = 0.8f;

}  // namespace

bool H5ElementInput::parse_layout_styles(bool force) {
    // Asked before the base class runs, so that the answer does not depend on what that call does
    // to the flag.
    const bool restyles = force || is_dirty(Dirty::LayoutStyles);
    const bool has_z_index = H5ElementTag::parse_layout_styles(force);
    if (!restyles) return has_z_index;

    const H5CssStyleReader reader(*this);
    text_align_ = reader.read_keyword(atoms::kTextAlign, kTextAlignKeywords, TextAlign::Left);
    blur_display_ = reader.read_keyword(atoms::kTextDisplayOnblur, kBlurDisplayKeywords, BlurDisplay::Start);
    // The second property wins when it is declared; otherwise its fallback keeps what the first
    // one gave.
    blur_display_ = reader.read_keyword(atoms::kOrvaneTextDisplayOnblur, kBlurDisplayKeywords, blur_display_);
    // Whatever the page declared.
    mutable_styles().min_height = H5CssLength::px(line_height());
    // The font may be another. The selection outlives a restyle, within the value.
    character_edges_.clear();
    const size_t end = text_.size();
    // With a value of 5 code points, a caret at 8 comes back to 5. Placing it also marks the
    // metrics stale, so the text is measured in the new font.
    place_caret(std::min(caret_, end), anchor_ ? std::optional(std::min(*anchor_, end)) : std::nullopt);
    return has_z_index;
}

void H5ElementInput::apply_layout(float dt) {
    H5ElementTag::apply_layout(dt);
    // Follows the base class's layout, because keeping the caret in view needs the width of the
    // content box. The scroll for an unfocused input comes last and overrides that.
    update_text_metrics();
    if (!is_focused()) scroll_for_blur();
}

// ---- Measuring ----

void H5ElementInput::update_text_metrics() {
    if (!std::exchange(metrics_stale_, false)) return;
    label_.width = width_before(text_.size());
    placeholder_label_.width =
        ruler().text_width(shaped_placeholder().display(), shaped_placeholder().has_arabic());
    text_extent_ = {label_.width, line_height()};
    caret_x_ = width_before(caret_);
    // Without a selection both places are equal, which lets follow_caret() work from anchor_x_
    // alone.
    anchor_x_ = anchor_ ? width_before(*anchor_) : caret_x_;
    // Needs the new text_extent_, which is the scroll range, and must precede follow_caret(),
    // which scrolls within it.
    update_scroll_range();
    restart_blink();
    if (is_focused() || blur_display_ == BlurDisplay::Cursor) follow_caret();
}

// `position` counts code points of the value, but the shaped text may hold a different number,
// hence the conversion.
float H5ElementInput::width_before(size_t position) const {
    return ruler().text_width(text_.display().substr(0, text_.to_display(position)), text_.has_arabic());
}

// A press inside a character puts the caret before it, but behind a password's asterisk.
size_t H5ElementInput::hit_test_caret(float local_x) {
    update_text_metrics();
    const std::u32string_view shown = text_.display();
    if (character_edges_.empty()) {
        const TextRuler measure = ruler();
        float right = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            const float left = right;
            // Arabic letters change width with their neighbours, so the whole prefix is measured
            // each time; other characters simply add up.
            right = text_.has_arabic() ? measure.text_width(shown.substr(0, i + 1), true)
                                       : left + measure.char_width(shown[i]);
            // With characters 10 wide, a text has the edges 10, 20, 30 and a password 0, 10, 20. A
            // press at 15 therefore passes one character of the text but two asterisks.
            character_edges_.push_back(truncate_to_int(type_ == Type::Password ? left : right));
        }
    }
    const float x = local_x - text_origin_x(label_.width);
    size_t passed = shown.size();
    while (passed > 0 && !(x > static_cast<float>(character_edges_[passed - 1]))) --passed;
    return text_.to_logical(passed);
}

// ---- Scrolling ----

// While there is a selection, its anchor is what the player moves.
void H5ElementInput::follow_caret() {
    float view = get_content_rect().width;
    if (anchor_ && view >= kSelectionMargin) view -= kSelectionMargin;
    const float offset = scroll_offset().x;
    // In a view 100 wide at offset 0, a caret at 250 scrolls to 150 and so sits at the right edge;
    // with a selection the view counts as 90 and the offset becomes 160. A caret left of the
    // offset becomes the new offset, and one already in view changes nothing.
    scroll_to({anchor_x_ - offset >= view ? anchor_x_ - view : std::min(offset, anchor_x_), 0});
}

// BlurDisplay::Cursor needs nothing here, since update_text_metrics() has already followed the
// caret.
void H5ElementInput::scroll_for_blur() {
    if (blur_display_ == BlurDisplay::Start) scroll_to({});
    if (blur_display_ == BlurDisplay::End) scroll_to({text_extent_.width, 0});
}

// Where a text of this width starts.
float H5ElementInput::text_origin_x(float width) const {
    const Rect content = get_content_rect();
    const float share = text_align_ == TextAlign::Right ? 1 : text_align_ == TextAlign::Center ? 0.5f : 0;
    // In a box 200 wide, a centred text of 50 starts 75 in. A text wider than the box would give a
    // negative share, so it starts at the left edge and is moved by the scroll offset alone.
    return content.x + std::max(std::trunc((content.width - width) * share), 0.0f) - scroll_offset().x;
}

// ---- Painting ----

bool H5ElementInput::paint(PaintContext& context) {
    OV_PROFILE_ZONE("orvane::H5ElementInput::paint");
    return type_ == Type::File ? H5ElementTag::paint(context) : H5ElementEditable::paint(context);
}

void H5ElementInput::paint_content(const PaintContext& context) {
    {
        const ContentClipScope clip(context, *this);
        paint_line(context);
    }
    // A selection replaces the caret.
    if (anchor_ || !caret_is_lit()) return;
    // Outside the clip, so that it still shows at the very edge.
    const float height = get_layout_box().height;
    draw_caret(context, {text_origin_x(label_.width), 0}, {caret_x_, kCaretTop * height},
               {caret_x_, kCaretBottom * height});
}

void H5ElementInput::paint_line(const PaintContext& context) {
    const float height = get_layout_box().height;
    // Centres the line: in a height of 40, a line of 20 starts at 10.
    const float top = (height - line_height()) / 2;
    if (text_.empty())
        return draw_placeholder(context, {text_origin_x(placeholder_label_.width), top}, Shadow::Sharp);

    const float left = text_origin_x(label_.width);
    if (anchor_ && is_focused()) {
        // Drawn before the label, so that the text lies on top. The anchor may be on either side
        // of the caret, hence the minimum and the absolute difference.
        draw_highlight(context, {left, 0},
                       {std::min(caret_x_, anchor_x_), 0, std::abs(caret_x_ - anchor_x_), height});
    }
    draw_label(context, label_, {left, top}, get_styles().color, Shadow::Sharp);
}

}  // namespace orvane
