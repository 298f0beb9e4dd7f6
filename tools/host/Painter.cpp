/*
 * Replays a frame's commands on a Cairo context. paint hands each record to the matching `run`;
 * records without an overload of their own go through the template, which sets the matrix and
 * calls `draw`. Push commands add a matrix to frames_ and pop commands remove it, so the two must
 * be balanced and nested. A text shadow draws nothing itself but waits for the next text.
 */
#include "Painter.h"

#include <utility>

namespace host {

// The context's matrix at this moment is the bottom of the stack, so a scale set beforehand
// applies to the whole frame.
Painter::Painter(cairo_t* cr, const Resources& resources) : cr_(cr), resources_(resources), frames_(1) {
    cairo_get_matrix(cr_, &frames_.back());
}

void Painter::paint(const Frame& frame) {
    for (const Command& command : frame) {
        std::visit([&](const auto& record) { run(record, command); }, command.record);
    }
}

cairo_matrix_t Painter::in_current_frame(const OvMatrix& matrix) const {
    const cairo_matrix_t local{matrix.a, matrix.b, matrix.c, matrix.d, matrix.e, matrix.f};
    cairo_matrix_t result;
    // Applies the record's matrix first, then the enclosing one: with a scale by 2 inside a shift
    // by 10, x = 3 lands at 3 * 2 + 10 = 16.
    cairo_matrix_multiply(&result, &local, &frames_.back());
    return result;
}

bool Painter::place(const OvMatrix& matrix) {
    const cairo_matrix_t placed = in_current_frame(matrix);
    // A singular matrix would put the Cairo context into a lasting error state.
    if (!is_invertible(placed)) return false;
    cairo_set_matrix(cr_, &placed);
    return true;
}

void Painter::push(const OvMatrix& matrix) {
    frames_.push_back(in_current_frame(matrix));
}

void Painter::run(const OvPushGroupBuffer& group, const Command& command) {
    if (command.type == OV_CMD_PUSH_LAYER) cairo_push_group(cr_);
    push(group.matrix);
}

void Painter::run(const OvPushClipBuffer& clip, const Command&) {
    // Stays open until the matching pop. If the matrix is singular or the rectangle empty, no path
    // is added, and clipping to an empty path hides the content.
    cairo_save(cr_);
    if (place(clip.matrix) && clip.rect.width > 0 && clip.rect.height > 0) {
        cairo_rectangle(cr_, clip.rect.x, clip.rect.y, clip.rect.width, clip.rect.height);
    }
    cairo_clip(cr_);
    push(clip.matrix);
}

void Painter::run(const OvPushSlotCmd& slot, const Command&) {
    const auto found = resources_.attachments.find(slot.attachment_id);
    if (found != resources_.attachments.end() && found->second.mounted) {
        const SavedState saved(cr_);
        if (place(slot.matrix)) draw(found->second, slot.rect);
    }
    // Pushed even when nothing is mounted, because the pop removes an entry either way.
    push(slot.matrix);
}

void Painter::draw(const Attachment& attachment, const OvRect& box) {
    constexpr OvColor kFill{200, 210, 230, 255}, kInk{40, 50, 80, 255};
    constexpr float kLabelInset = 4;
    cairo_rectangle(cr_, box.x, box.y, box.width, box.height);
    // Cuts off the outer half of the outline, and a label that is too long.
    cairo_clip_preserve(cr_);
    set_color(cr_, kFill);
    cairo_fill_preserve(cr_);
    set_color(cr_, kInk);
    cairo_stroke(cr_);
    attachment.label_font->add_outline(cr_, attachment.name, {box.x + kLabelInset, box.y + kLabelInset}, 0);
    cairo_fill(cr_);
}

void Painter::run(const OvPopBuffer&, const Command& command) {
    frames_.pop_back();
    if (command.type == OV_CMD_POP_CLIP) cairo_restore(cr_);
    if (command.type == OV_CMD_POP_LAYER) {
        cairo_pop_group_to_source(cr_);
        cairo_paint(cr_);
    }
}

void Painter::run(const OvDrawTextShadowBuffer& shadow, const Command&) {
    text_shadow_ = &shadow;
}

void Painter::run(const OvDrawTextBuffer& text, const Command& command) {
    // Taken before the font lookup, so that a text with an unknown font does not leave its shadow
    // to the next one.
    const OvDrawTextShadowBuffer* shadow = std::exchange(text_shadow_, nullptr);
    const auto font = resources_.fonts.find(text.font);
    if (font == resources_.fonts.end()) return;

    const SavedState saved(cr_);
    const auto add_outline = [&] {
        font->second->add_outline(cr_, command.text, {text.box.x, text.box.y}, text.letter_spacing);
    };
    if (shadow && place(shadow->matrix)) {
        add_outline();
        set_color(cr_, shadow->color);
        fill_blurred(cr_, shadow->blur);
    }
    if (!place(text.matrix)) return;
    add_outline();
    if (text.stroke_width > 0) {
        // The fill covers the inner half of the stroke.
        cairo_set_line_width(cr_, 2 * text.stroke_width);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        set_color(cr_, text.stroke_color);
        cairo_stroke_preserve(cr_);
    }
    set_color(cr_, text.color);
    cairo_fill(cr_);
}

void Painter::draw(const OvDrawRectBuffer& rect) {
    add_rounded_rect(cr_, rect.rect, rect.radii);
    set_color(cr_, rect.color);
    cairo_fill(cr_);
}

void Painter::draw(const OvDrawLineBuffer& line) {
    cairo_move_to(cr_, line.start.x, line.start.y);
    cairo_line_to(cr_, line.end.x, line.end.y);
    set_pen(cr_, line.width, line.style);
    set_color(cr_, line.color);
    cairo_stroke(cr_);
}

void Painter::draw(const OvDrawBoxShadowBuffer& shadow) {
    const OvRect& box = shadow.box;
    add_rounded_rect(cr_, box, shadow.radii);
    if (shadow.inset) {
        // The surroundings cast the shadow into the box.
        const double reach = 2 * shadow.blur;
        // Keeps the box as path. Together with the larger rectangle the even-odd rule fills the
        // ring between them, and the clip lets through only what blurs into the box. A blur of 5
        // makes the ring 10 wide on each side.
        cairo_clip_preserve(cr_);
        cairo_rectangle(cr_, box.x - reach, box.y - reach, box.width + 2 * reach, box.height + 2 * reach);
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    }
    set_color(cr_, shadow.color);
    fill_blurred(cr_, shadow.blur);
}

}  // namespace host
