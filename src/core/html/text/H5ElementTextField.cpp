#include "core/html/text/H5ElementTextField.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "common/public/Profiler.h"
#include "core/helper/services/Container.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/text/text_painting.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(H5ElementTextField, H5ElementDiv, "H5ElementTextField") {
    members.method<&H5ElementTextField::calcHeight>("calcHeight");
}

H5ElementTextField::H5ElementTextField(H5Document* document)
    : H5ElementDiv(document), draw_id_(Container::instance().id_pool.acquire()) {
    add_kind(kKindBit);
    get_layout()->enable_measure(H5CssLayout::Remeasure::OnRequest);
}

H5ElementTextField::~H5ElementTextField() {
    if (Container* services = Container::get()) services->id_pool.release(draw_id_);
}

// ---- Layout ----

void H5ElementTextField::invalidate_items() {
    tag_flags_.items_dirty = true;
    get_layout()->mark_dirty();
    mark_need_update();
}

void H5ElementTextField::layout_items(float max_width) {
    lines_.run(*this, line_style_, max_width);
    forget_hit_bounds();
    draws_rect_.reset();
    tag_flags_.items_dirty = false;
}

void H5ElementTextField::update(float dt) {
    // Text children report their changes. Any change to or below another child asks that child for an update.
    const auto may_have_changed = [](const auto& child) { return child->as_tag() && child->needs_update(); };
    if (std::ranges::any_of(children_, may_have_changed)) invalidate_items();
    H5ElementDiv::update(dt);
}

void H5ElementTextField::setup_yoga_style() {
    const InlineStyle style = InlineStyle::read(*this);
    if (std::exchange(line_style_, style) != style) invalidate_items();
    H5ElementDiv::setup_yoga_style();
}

Size H5ElementTextField::on_measure(float width, MeasureMode, float, MeasureMode) {
    OV_PROFILE_ZONE("orvane::H5ElementTextField::on_measure");
    tag_flags_.is_measured = true;
    layout_items(width);
    return lines_.size;
}

void H5ElementTextField::on_layout_dirty() {
    H5ElementDiv::on_layout_dirty();
    tag_flags_.items_dirty = true;
}

void H5ElementTextField::on_box_changed() {
    tag_flags_.items_dirty = true;
    // The new size may have come from yoga's cache, while the items are those of the last width it tried.
    if (tag_flags_.is_measured) invalidate_items();
}

void H5ElementTextField::apply_layout(float dt) {
    const bool laid_out = !get_layout()->is_dirty();
    if (laid_out && tag_flags_.items_dirty) tag_flags_.is_measured = false;
    H5ElementDiv::apply_layout(dt);
    if (laid_out && tag_flags_.items_dirty && !tag_flags_.is_measured) layout_items(get_layout_box().width);
}

int H5ElementTextField::calcHeight() {
    InlineLayout trial;
    trial.run(*this, line_style_, get_layout_box().width);
    mark_need_update();
    return truncate_to<int>(trial.size.height + get_paddings().vertical() + get_border_widths().vertical() +
                            get_margins().vertical());
}

// Insets, vertical alignment, rotation and scale are not taken into account.
H5ElementTag* H5ElementTextField::hit_test_children(int x, int y) {
    const Matrix2D& matrix = getGlobalMatrix();
    if (matrix.determinant() == 0) return nullptr;
    const Point point{static_cast<float>(x) - matrix.tx, static_cast<float>(y) - matrix.ty};
    for (const InlineItem& item : lines_.items) {
        H5Element* element = item.element.get();
        if (!element || item.box.is_zero_sized() || !item.box.contains(point)) continue;
        return item.is_image() ? element->as_tag() : element->get_parent_element();
    }
    return nullptr;
}

// The pieces are placed as hit_test_children finds them: by the matrix's translation alone, so that under a
// matrix that moves the box and scales each axis by s, a piece is hit where the box has the piece divided by
// s. The box holds them all from the least scale at which they fill no more than the box. Pieces that the
// box holds only at a larger scale than the matrix has now get a reach for an eighth less than that scale:
// the pieces divided by it, and the origin, towards which each piece moves as the scale grows.
H5ElementTag::HitReach H5ElementTextField::children_reach(const Rect& box) {
    const auto fill = [](float edge, float extent) {
        if (edge <= 0) return 0.0f;
        return extent > 0 ? edge / extent : std::numeric_limits<float>::infinity();
    };
    float least = 0;
    std::optional<Rect> pieces;
    for (const InlineItem& item : lines_.items) {
        const Rect& piece = item.box;
        if (piece.is_zero_sized()) continue;
        const bool after_origin = piece.x >= box.x && piece.y >= box.y;
        least = std::max(
            {least,
             after_origin ? fill(piece.right() - box.x, box.width) : std::numeric_limits<float>::infinity(),
             fill(piece.bottom() - box.y, box.height)});
        pieces = pieces ? united(*pieces, piece) : piece;
    }
    const Matrix2D& matrix = getGlobalMatrix();
    const float room =
        std::min(matrix.only_scales() ? std::min(matrix.a, matrix.d) * 7 / 8 : 1.0f, kMostLeastScale);
    if (!pieces || least <= room) return {.least_scale = least, .bounds = box};
    const Rect scaled{pieces->x / room, pieces->y / room, pieces->width / room, pieces->height / room};
    return {.least_scale = room, .bounds = united(united(box, scaled), {0, 0, 0, 0})};
}

// ---- Painting ----

// Unlike get_content_rect, this resolves percentages, against the field's own box.
Rect H5ElementTextField::get_text_rect() const {
    const Size size = get_layout_box().size();
    const LengthEdges& padding = get_styles().padding;
    Edges insets{padding.left.resolve(size.width), padding.top.resolve(size.height),
                 padding.right.resolve(size.width)};
    if (const H5CssBorder* border = get_styles().border()) {
        insets.left += border->left.width.resolve(size.width);
        insets.top += border->top.width.resolve(size.height);
        insets.right += border->right.width.resolve(size.width);
    }
    return {insets.left, insets.top, size.width - insets.horizontal(), size.height - insets.top};
}

bool H5ElementTextField::paint(PaintContext& context) {
    if (!should_paint_self(context)) return false;
    if (defer_if_fixed(context)) return true;

    const PaintElementScope scope(context.container, *this);
    paint_box(context);
    if (has_children()) {
        const ChildFrameScope frame(context, *this);
        paint_content(context);
    }
    return true;
}

void H5ElementTextField::paint_content(PaintContext& context) {
    if (const Rect rect = get_text_rect(); draws_rect_ != rect) {
        build_draw_list(lines_, line_style_, rect, context.container, draws_);
        draws_rect_ = rect;
    }

    // Lines that begin below the box or the window are left out.
    const float limit = std::min(get_layout_box().height, context.clip_rect.height - getGlobalMatrix().ty);
    uint32_t last_segment = 0;
    for (const InlineDraw& draw : draws_) {
        if (draw.kind == InlineDraw::Kind::Text && draw.line_top <= limit) last_segment = draw.segment;
    }
    // Hosts know the last batch of a field as segment 0.
    for (const InlineDraw& draw : draws_) {
        if (draw.line_top <= limit)
            paint_piece(context, draw, draw.segment == last_segment ? 0 : draw.segment);
    }
}

void H5ElementTextField::paint_piece(PaintContext& context, const InlineDraw& draw, uint32_t segment) {
    H5Element* element = draw.element.get();
    if (!element) return;
    const Matrix2D matrix = getGlobalMatrix().translated(draw.origin);
    switch (draw.kind) {
        case InlineDraw::Kind::Text:
            if (const H5ElementTag* styled = element->get_parent_element()) {
                const DrawId id = DrawId{draw_id_} << 16 | (segment & 0xFF);
                // The styled element need not be the field, whose own opacity then plays no part.
                paint_text(context.faded_by(styled->get_styles().opacity), *styled, id, draw.text, matrix,
                           draw.box.size(), draw.letter_spacing);
            }
            break;
        case InlineDraw::Kind::Image:
            // An image that has arrived since is drawn once more at its old size.
            if (element->as_tag()->get_display_size() != draw.box.size()) invalidate_items();
            element->as_tag()->paint_inline(context, draw.box, matrix);
            break;
        case InlineDraw::Kind::Ellipsis: {
            TextPaint paint = text_paint_of(context.faded_by(get_styles().opacity), *this);
            paint.box = draw.box;
            paint.letter_spacing = draw.letter_spacing;
            context.container.draw_text(context.target, object_id(), matrix, draw.text, paint);
            break;
        }
    }
}

}  // namespace orvane
