#include "core/html/text/InlineDrawList.h"

#include <array>
#include <cfloat>
#include <optional>
#include <span>

#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5Element.h"
#include "platform/utf.h"

namespace orvane {
namespace {

// Fills `kinds`, which has room for one entry an item, with one entry for each item that is text, and gives
// back those entries.
std::span<RunKind> next_strong_kinds_of(const std::vector<InlineItem>& items, std::span<RunKind> kinds) {
    size_t count = 0;
    for (const InlineItem& item : items) {
        if (!item.is_image()) kinds[count++] = item.kind;
    }
    kinds = kinds.first(count);
    to_next_strong_kinds(kinds);
    return kinds;
}

// Room for the usual list in one step: a call for each image and for each run of text items of one
// segment. An ellipsis and spaced-out characters take more, which the list then grows for.
size_t draws_to_expect(const std::vector<InlineItem>& items) {
    size_t count = 0;
    uint32_t segment = 0;  // that of no item
    for (const InlineItem& item : items) {
        if (item.is_image() || item.segment != segment) ++count;
        if (!item.is_image()) segment = item.segment;
    }
    return count;
}

class DrawListBuilder {
public:
    DrawListBuilder(const InlineLayout& layout, const InlineStyle& style, const Rect& content,
                    H5DocumentContainer& container, InlineDrawList& draws)
        : layout_(layout),
          style_(style),
          content_(content),
          container_(container),
          draws_(draws),
          flows_from_right_(style.is_rtl() && layout.has_complex) {
        batch_text_.clear();
        // A long text gives its room back at the next short one.
        if (batch_text_.capacity() > kKeptCharacters && layout.text.size() <= kKeptCharacters)
            batch_text_ = {};
    }

    void build() {
        const std::vector<InlineItem>& items = layout_.items;
        // A field of few items keeps them on the stack.
        constexpr size_t kKindsOnStack = 16;
        std::array<RunKind, kKindsOnStack> on_stack;
        std::vector<RunKind> on_heap(items.size() > kKindsOnStack ? items.size() : 0);
        const std::span<const RunKind> next_strong = next_strong_kinds_of(
            items, on_heap.empty() ? std::span(on_stack).first(items.size()) : std::span(on_heap));
        // No batch holds more than the field's text: room for any of them in one step.
        batch_text_.reserve(layout_.text.size());
        size_t text_count = 0;
        if (!items.empty()) line_ = items.front().line;
        for (size_t i = 0; i < items.size() && style_.shows(items[i].line); ++i) {
            const InlineItem& item = items[i];
            const InlineItem* next = i + 1 < items.size() ? &items[i + 1] : nullptr;
            // A text of one line is never cut.
            const bool may_be_cut = items.back().line > 1 && style_.is_last_shown(item.line);
            if (may_be_cut && overflows(item, next != nullptr)) return add_ellipsis(item, false);
            item.is_image() ? add_image(item) : add_text(item, next_strong[text_count++]);
            if (may_be_cut && next && next->line != item.line) return add_ellipsis(item, true);
        }
        flush_batch();
    }

private:
    bool overflows(const InlineItem& item, bool needs_ellipsis) const {
        // What waits to be drawn of the line above takes no room on this one.
        const float start = !flows_from_right_   ? item.box.x
                            : item.line == line_ ? drawn_width_ + batch_width_
                                                 : 0;
        return start + (needs_ellipsis ? layout_.ellipsis_width : 0) + item.box.width - content_.width >
               FLT_EPSILON;
    }

    // From the top of the item's line to the top of the item, plus the field's top inset.
    float vertical_offset(const InlineItem& item) const {
        const float spare = layout_.line_heights[static_cast<size_t>(item.line - 1)] - item.box.height;
        switch (style_.vertical_align) {
            case VerticalAlign::Baseline:
            case VerticalAlign::Bottom: return content_.y + spare;
            case VerticalAlign::Middle: return content_.y + spare * 0.5f;
            default: return content_.y;
        }
    }

    // Right-to-left text without a right-to-left script keeps its laid-out order, and ignores the left inset.
    float laid_out_x(const InlineItem& item) const {
        return style_.is_rtl() ? item.box.x - item.center_shift : item.box.x + content_.x;
    }

    // The left end of what the current line holds so far, when it flows from the right.
    float flowed_x(const InlineItem& item) const {
        return content_.right() - drawn_width_ - batch_width_ - item.center_shift;
    }

    InlineDraw draw_at(InlineDraw::Kind kind, const InlineItem& item, float x, float width) const {
        return {.element = item.element,
                .origin = {x, item.box.y + vertical_offset(item)},
                .box = {0, 0, width, item.box.height},
                .line_top = item.box.y,
                .segment = item.segment,
                .letter_spacing = style_.letter_spacing,
                .kind = kind};
    }

    void add_image(const InlineItem& item) {
        float x = laid_out_x(item);
        if (flows_from_right_) {
            x = (item.line == line_ ? flowed_x(item) : content_.right() - item.center_shift) - item.box.width;
        }
        draws_.push_back(draw_at(InlineDraw::Kind::Image, item, x, item.box.width));
        image_width_ += item.box.width;
    }

    void add_text(const InlineItem& item, RunKind next_strong) {
        if (batch_first_ && batch_first_->segment != item.segment) {
            flush_batch();
            if (item.line != line_) drawn_width_ = 0;
            line_ = item.line;
            drawn_width_ += std::exchange(image_width_, 0);
        }
        if (!batch_first_) start_batch(item);
        batch_order_->append_visual_run(batch_text_, layout_.text_of(item), item.kind, next_strong);
        batch_width_ += item.box.width;
    }

    void start_batch(const InlineItem& first) {
        const ComplexTextOptions options{.host_order = container_.get_texture_formats().shapes_text != 0,
                                         .left_to_right = !style_.is_rtl()};
        batch_order_.emplace(options, layout_.has_complex);
        batch_text_.clear();
        batch_first_ = &first;
    }

    void flush_batch(float shift = 0) {
        if (!batch_first_) return;
        const InlineItem& first = *std::exchange(batch_first_, nullptr);
        const float x = flows_from_right_ ? flowed_x(first) : laid_out_x(first);
        InlineDraw draw = draw_at(InlineDraw::Kind::Text, first, x + shift, batch_width_);
        if (style_.letter_spacing > 0 && !container_.get_texture_formats().applies_letter_spacing) {
            add_spaced_chars(draw);
        } else {
            draw.text = utf32_to_utf8(batch_text_);
            draws_.push_back(std::move(draw));
        }
        drawn_width_ += std::exchange(batch_width_, 0);
    }

    void add_spaced_chars(InlineDraw draw) {
        const FontRecord* font = draw.element ? draw.element->get_font() : nullptr;
        if (!font) return;
        draw.letter_spacing = 0;
        for (const char32_t character : batch_text_) {
            draws_.push_back(draw);
            append_utf8(draws_.back().text, character);
            draw.origin.x += glyph_width(container_, *font, character) + style_.letter_spacing;
        }
    }

    // The ellipsis stands after `item` when that is shown, else in its place.
    void add_ellipsis(const InlineItem& item, bool item_is_shown) {
        const float width = layout_.ellipsis_width;
        float x = laid_out_x(item) + (item_is_shown ? item.box.width : 0);
        float batch_shift = 0;
        if (flows_from_right_) {
            x = item.line == line_ ? flowed_x(item) - width
                                   : content_.right() - item.box.width - item.center_shift;
        } else if (layout_.has_complex) {
            // A right-to-left text ends at the left, even on a left-to-right line.
            x = content_.x - item.center_shift;
            batch_shift = width;
        }
        flush_batch(batch_shift);

        InlineDraw draw = draw_at(InlineDraw::Kind::Ellipsis, item, x, width);
        draw.origin.y = item.box.y;
        draw.box.y = vertical_offset(item);
        draw.text = "...";
        draws_.push_back(std::move(draw));
    }

    const InlineLayout& layout_;
    const InlineStyle& style_;
    const Rect& content_;
    H5DocumentContainer& container_;
    InlineDrawList& draws_;
    const bool flows_from_right_;

    // The text items that wait to be drawn together.
    const InlineItem* batch_first_ = nullptr;
    // The thread's, for one field at a time: every field's paint passes through here, and keeps the room.
    static std::u32string& kept_batch_text() {
        thread_local std::u32string text;
        return text;
    }
    static constexpr size_t kKeptCharacters = 4096;
    std::u32string& batch_text_ = kept_batch_text();
    float batch_width_ = 0;
    std::optional<VisualOrder> batch_order_;

    int line_ = 1;
    float drawn_width_ = 0;  // On the current line, before the waiting batch.
    float image_width_ = 0;  // Of the images since the last batch.
};

}  // namespace

void build_draw_list(const InlineLayout& layout, const InlineStyle& style, const Rect& content,
                     H5DocumentContainer& container, InlineDrawList& draws) {
    draws.clear();
    draws.reserve(draws_to_expect(layout.items));
    DrawListBuilder(layout, style, content, container, draws).build();
}

}  // namespace orvane
