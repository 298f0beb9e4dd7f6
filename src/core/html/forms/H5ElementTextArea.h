// <textarea>: paragraphs of wrapped text, which scroll upwards behind the caret. An edit only notes what has
// changed; the next layout pass wraps, scrolls and reports it. The element's own events wait for the
// document's next update, the first of each kind standing for all, and do not bubble.
#pragma once

#include "core/html/dom/DomRect.h"
#include "core/html/forms/BlockList.h"
#include "core/html/forms/H5ElementEditable.h"

namespace orvane {

class H5ElementTextArea final : public H5ElementEditable {
public:
    static constexpr uint32_t kKindBit = ElementKind::TextArea;

    OV_SCRIPT_CLASS(H5ElementTextArea);

    explicit H5ElementTextArea(H5Document* document);

    void init() override;
    void parse_attributes() override;
    void set_attribute(Atom name, AttributeValue value) override;

    // ---- Editing (H5ElementTextArea_editing.cpp) ----

    void input_text(std::string_view text, bool replace) override;
    void commit_text(std::string_view text) override;
    KeyboardType get_keyboard_type() const override { return KeyboardType::MultiLine; }
    std::string_view get_text_buffer() override { return blocks_.value(); }
    // The host is only told of the caret.
    uint32_t get_selection_start() const override { return blocks_.position_to_index(caret_); }
    uint32_t get_selection_end() const override { return get_selection_start(); }

    // Handlers come first, and may prevent the edit.
    bool on_key(KeyboardEvent& key) override;
    bool activate() override;
    bool on_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) override;

    // ---- Layout and painting (H5ElementTextArea_layout.cpp) ----

    bool parse_layout_styles(bool force) override;
    void parse_render_styles(bool force) override;
    static_assert(kKindBit & kOwnStyles);  // see kOwnStyles
    void apply_layout(float dt) override;
    void on_box_changed() override;
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement

private:
    // The caret, and the ends of the selection.
    enum class Mark : uint8_t { Caret, Head, Tail };

    // What the next layout pass must attend to.
    struct Pending {
        bool layout = true;
        bool caret = false;
        bool selection = false;
    };

    TextPosition& position_of(Mark mark) {
        return mark == Mark::Head ? head_ : mark == Mark::Tail ? tail_ : caret_;
    }
    bool has_selection() const { return selection_active_ && head_ != tail_; }
    // For script: an end of the selection, or without one the caret.
    template <Mark kEnd>
    uint32_t get_selection_index();
    template <Mark kEnd>
    void set_selection_index(int32_t index);
    template <Mark kMark>
    void place_from_script(float x, float y);

    void finish_editing() override { post_text_event("onchange", blocks_.value()); }
    void post_text_event(std::string_view key, std::string_view data);
    void post_state_event(std::string_view state, Point start, Point end);
    template <class Event, class... Arguments>
    void post_event(std::string_view key, Arguments... arguments);

    void set_value(std::string_view text);
    void replace_range(TextPosition first, TextPosition last, std::u32string_view text);
    // Inserts at the caret when nothing is selected.
    void replace_selection(std::u32string_view text);
    void note_edit(TextPosition caret);
    void request_layout();
    void select_all();
    void delete_backward();
    void delete_forward();
    void apply_key(EditKey key);
    void step_caret(EditKey arrow);
    bool write_selection_to_clipboard();
    void copy_selection();
    void cut_selection();
    void paste_clipboard();
    // `point` is in the element's own coordinates.
    void place_mark(Mark mark, Point point);

    void sync_layout();
    // Brings the lines up to date, and leaves what is pending as it is.
    void relayout();
    void on_caret_moved();
    void on_selection_changed();
    void scroll_into_view(TextPosition position);
    Point position_to_point(TextPosition position) const;
    TextPosition position_from_point(Point point) const;
    Point line_origin(size_t row, const Block::Line& line) const;

    void paint_content(const PaintContext& context) override;
    void paint_lines(const PaintContext& context);
    void paint_selection(const PaintContext& context);
    void paint_caret(const PaintContext& context);

    BlockList blocks_;
    // Every edit sets all three anew, so they always lie inside the text.
    TextPosition caret_;
    TextPosition head_;
    TextPosition tail_;              // may lie before the head
    bool selection_active_ = false;  // there is a selection, or one is being made
    Mark moved_last_ = Mark::Caret;  // an end that moved is scrolled into view and reported
    Pending pending_;

    bool right_to_left_ = false;
    FontHandle laid_out_font_ = 0;
    bool widths_changed_ = false;          // the next layout measures every line again
    const ObjectPtr<DomRect> caret_rect_;  // where the caret was last painted
};

}  // namespace orvane
