// The DOM's text node: one unwrapped line in its parent's style. Inside a text field it is neither laid out
// nor painted by itself; the field does both.
#pragma once

#include "common/public/ClassStats.h"
#include "core/html/dom/H5Element.h"

namespace orvane {

class H5ElementText final : public H5Element {
public:
    static constexpr uint32_t kKindBit = ElementKind::Text;

    H5ElementText(std::string_view text, H5Document* document);

    OV_SCRIPT_CLASS(H5ElementText);

    ObjectPtr<H5Element> cloneNode(bool deep) override;
    std::string_view get_text_content() override { return text_; }
    void set_text_content(std::string_view text) override;

    bool parse_layout_styles(bool force) override;
    const H5PropertyValue* find_style_property(Atom name, bool inherit) const override;
    const FontRecord* get_font() const override;
    Display get_display() const override { return Display::Flex; }
    WhiteSpace get_white_space() const override;
    H5CssVisibility get_visibility(bool own_only) const override;

    Size on_measure(float, MeasureMode, float, MeasureMode) override { return measured_size_; }
    float get_font_metric(float width, float height) override;
    void get_box_size(Size& size) override;

    bool paint(PaintContext& context) override;

private:
    // The text as it is shown: shaped, and in visual order.
    std::string_view display_text() const { return display_text_ ? *display_text_ : text_; }
    void set_text(std::string_view text);
    // True when the size or the font has changed.
    bool remeasure();
    void invalidate_layout();

    // The small members first, in the padding that the base leaves.
    bool is_complex_ = false;  // Its letters join, so it must be measured in one piece.
    Size measured_size_;
    std::unique_ptr<const std::string> display_text_;  // Null while the text is shown as it is written.
    uint64_t measured_font_ = 0;                       // Its host handle.
    std::string text_;
    [[no_unique_address]] InstanceCounter<"H5ElementText"> instance_counter_;
};

}  // namespace orvane
