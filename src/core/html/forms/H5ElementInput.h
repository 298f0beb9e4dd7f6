// <input>: one line of text, a password or a number, which scrolls sideways behind its caret; or a box that
// opens the file dialog. Positions count code points of the value. Its events fire at once and do not bubble.
#pragma once

#include <optional>

#include "core/html/events/FileScriptBinding.h"
#include "core/html/forms/H5ElementEditable.h"
#include "core/html/text/InlineLayout.h"

namespace orvane {

class H5ElementInput final : public H5ElementEditable {
public:
    static constexpr uint32_t kKindBit = ElementKind::Input;
    // The selection's end while nothing is selected.
    static constexpr uint32_t kNoSelection = kNoPosition - 1;

    OV_SCRIPT_CLASS(H5ElementInput);

    explicit H5ElementInput(H5Document* document);

    // Fires nothing. A text that a number input refuses leaves it empty.
    void set_value(std::string_view text);
    void set_placeholder(std::string_view text);

    void parse_attributes() override;
    void set_attribute(Atom name, AttributeValue value) override;

    // ---- Editing (H5ElementInput_editing.cpp) ----

    void input_text(std::string_view text, bool replace) override;
    void commit_text(std::string_view text) override { input_text(text, true); }
    void set_input_finished(bool finished) override { change_pending_ = finished; }
    KeyboardType get_keyboard_type() const override;
    std::string_view get_text_buffer() override { return value_; }
    uint32_t get_selection_start() const override { return static_cast<uint32_t>(caret_); }
    uint32_t get_selection_end() const override {
        return static_cast<uint32_t>(anchor_.value_or(kNoSelection));
    }

    // The edit comes first, so that handlers see its result.
    bool on_key(KeyboardEvent& key) override;
    bool activate() override;
    bool on_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) override;
    // Fires no "click".
    bool on_click(H5Element* target, int x, int y) override;

    // ---- Layout and painting (H5ElementInput_layout.cpp) ----

    bool parse_layout_styles(bool force) override;
    static_assert(kKindBit & kOwnStyles);  // see kOwnStyles
    void apply_layout(float dt) override;
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement
    bool paint(PaintContext& context) override;

private:
    enum class Type : uint8_t { Text, File, Password, Number };
    // Which part of a long value shows while the element is not focused.
    enum class BlurDisplay : uint8_t { Start, Cursor, End };

    bool serialises_attribute(const AttributeMap::Entry& attribute) const override;
    void set_type(std::string_view name);
    bool accept_text(std::u32string_view text) const;
    // Drops the selection.
    void set_text(std::u32string text, size_t caret);
    void place_caret(size_t caret, std::optional<size_t> anchor = {});

    // The first position of the selection, and its length.
    std::pair<size_t, size_t> selected_range() const;
    void erase(size_t first, size_t count);
    void delete_selection();
    bool copy_selection();
    void apply_key(EditKey key);
    void delete_at_caret(EditKey key);
    void announce_edit();
    void finish_editing() override;
    void fire_value_event(std::string_view key);
    void open_file_dialog();

    void update_text_metrics();
    float width_before(size_t position) const;
    void follow_caret();
    void scroll_for_blur();
    float text_origin_x(float width) const;
    size_t hit_test_caret(float local_x);
    void paint_content(const PaintContext& context) override;
    void paint_line(const PaintContext& context);

    Type type_ = Type::Text;
    std::string value_;
    ShapedText text_;  // the same value; a password is masked before anything measures or draws it
    size_t caret_ = 0;
    std::optional<size_t> anchor_;  // the selection's other end, which may be where the caret is
    bool change_pending_ = false;   // losing the focus will fire "change"
    std::optional<double> last_press_time_;
    std::vector<ObjectPtr<FileScriptBinding>> files_;

    TextAlign text_align_ = TextAlign::Left;
    BlurDisplay blur_display_ = BlurDisplay::Start;
    bool metrics_stale_ = true;
    Label label_;
    float caret_x_ = 0;  // both from the start of the text
    float anchor_x_ = 0;
    // For each shown character, the x beyond which a press puts the caret behind it. Filled on demand.
    std::vector<int> character_edges_;
};

}  // namespace orvane
