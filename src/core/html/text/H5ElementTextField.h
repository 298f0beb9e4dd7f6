// The tags "text" and "pre": the only elements that wrap text. A field lays out and paints all the text,
// line breaks and images below it by itself, and is a single leaf of the flexbox tree.
#pragma once

#include <optional>

#include "core/html/dom/structural_elements.h"
#include "core/html/text/InlineDrawList.h"

namespace orvane {

class H5ElementTextField final : public H5ElementDiv {
public:
    static constexpr uint32_t kKindBit = ElementKind::TextField;

    explicit H5ElementTextField(H5Document* document);
    ~H5ElementTextField() override;

    OV_SCRIPT_CLASS(H5ElementTextField);

    // The height, margins included, that the content needs at the field's present width.
    int calcHeight();

    // The content has changed, so the lines must be broken again.
    void invalidate_items();
    void layout_insert_child(H5Element&) override { invalidate_items(); }
    void layout_remove_child(H5Element&) override { invalidate_items(); }
    void layout_remove_all_children() override { invalidate_items(); }

    void update(float dt) override;
    void setup_yoga_style() override;
    Size on_measure(float width, MeasureMode, float height, MeasureMode) override;
    void on_layout_dirty() override;
    void on_box_changed() override;
    void apply_layout(float dt) override;
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement

    // A piece of text answers with the element that holds it.
    H5ElementTag* hit_test_children(int x, int y) override;
    bool paint(PaintContext& context) override;

protected:
    HitReach children_reach(const Rect& box) override;

private:
    void layout_items(float max_width);
    Rect get_text_rect() const;
    void paint_content(PaintContext& context);
    void paint_piece(PaintContext& context, const InlineDraw& draw, uint32_t segment);

    InlineStyle line_style_;
    InlineLayout lines_;
    InlineDrawList draws_;
    std::optional<Rect> draws_rect_;  // The content box that `draws_` was built for.
    uint16_t draw_id_;                // The high half of the id of each text record.
    // Whether the lines must be broken again, and whether yoga has measured the field since it was last laid
    // out, are kept in the tag's flags (items_dirty, is_measured). Yoga does not measure a box whose width
    // and height it knows; such a field wraps at its box's width.
};

}  // namespace orvane
