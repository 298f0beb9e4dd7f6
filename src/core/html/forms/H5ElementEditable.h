// What <input> and <textarea> have in common: the host's text input while they are focused, the clipboard, a
// placeholder, a blinking caret, their colours, and a scroll offset that only the caret moves. Script does
// not see this class.
#pragma once

#include "core/html/dom/H5ElementTag.h"
#include "core/html/forms/IInputMethod.h"
#include "core/html/forms/ShapedText.h"
#include "core/html/forms/TextRuler.h"

namespace orvane {

// The host's codes of the keys that edit. The letters count only together with Control.
enum class EditKey : int32_t {
    Backspace = 8,
    Enter = 13,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
    SelectAll = 'A',
    Copy = 'C',
    Paste = 'V',
    Cut = 'X',
    None = 0,
};

// None for a release, and for a letter without Control.
EditKey edit_key_of(const KeyboardEvent& key);

class H5ElementEditable : public H5ElementTag, public IInputMethod {
public:
    IInputMethod* get_input_method() override { return this; }
    std::string_view get_placeholder() const override { return placeholder_; }
    Rect get_input_rect() override { return get_global_rect(); }

    void init() override;
    void parse_attributes() override;
    // Its subclasses name their kinds in kOwnStyles.
    void parse_render_styles(bool force) override;
    void update(float dt) override;
    bool paint(PaintContext& context) override;
    Rect get_clip_rect() override;
    void fire_onfocus() override;
    void fire_onblur() override;

    // The wheel and drags go on to an ancestor.
    bool can_scroll() const override { return false; }
    void update_scroll_range() override;
    Size get_scroll_range() const override { return text_extent_; }
    ContentBounds get_content_bounds() const override {
        return {{0, 0}, {text_extent_.width, text_extent_.height}};
    }

protected:
    static constexpr std::string_view kEditHandlerKeys[] = {"onchange", "oninput"};

    enum class Shadow : uint8_t { None, Sharp, Blurred };

    explicit H5ElementEditable(H5Document* document);

    // Comes between hiding the host's text input and "blur". May run script.
    virtual void finish_editing() = 0;
    // Everything but the box. The context's opacity includes the element's own.
    virtual void paint_content(const PaintContext& context) = 0;

    bool is_focused() const;
    // The host may answer with text before this returns.
    void show_input_method();
    // Empty when it holds no text.
    std::string read_clipboard() const;
    // False without a host.
    bool write_clipboard(std::string_view text) const;

    ShapedText shape(std::u32string text) const { return {std::move(text), host_shapes_text_}; }
    TextRuler ruler() const;
    float line_height() const { return font_.metrics.height; }
    Point to_local(IntPoint pointer);

    void store_placeholder(std::string_view text);
    const ShapedText& shaped_placeholder() const { return shaped_placeholder_; }

    // 0 for an element whose overflow is not "scroll".
    Point scroll_offset() const;
    // As far as the text reaches.
    void scroll_to(Point offset);

    void restart_blink() { blink_clock_ = 0; }
    // Whether a caret would be drawn now, were nothing selected.
    bool caret_is_lit() const;

    // Places are in the element's own coordinates; `origin` is the top left of a line.
    void draw_label(const PaintContext& context, const Label& label, Point origin, WebColor color,
                    Shadow shadow);
    void draw_placeholder(const PaintContext& context, Point origin, Shadow shadow);
    void draw_highlight(const PaintContext& context, Point origin, const Rect& box);
    void draw_caret(const PaintContext& context, Point origin, Point from, Point to);

    const bool host_shapes_text_;
    Size text_extent_;
    Label placeholder_label_;  // the subclass measures it
    bool show_cursor_ = true;

private:
    void read_colors();

    std::string placeholder_;
    ShapedText shaped_placeholder_;
    WebColor caret_color_;
    WebColor selection_color_;
    WebColor placeholder_color_;
    float blink_clock_ = 0;  // seconds into the blink's period
};

}  // namespace orvane
