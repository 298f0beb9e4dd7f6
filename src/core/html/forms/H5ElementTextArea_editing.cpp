// How the host's text, keys, the clipboard and the pointer edit a text area.
#include <algorithm>

#include "core/html/events/KeyboardEvent.h"
#include "core/html/forms/H5ElementTextArea.h"
#include "platform/utf.h"

namespace orvane {

// ---- Changing the text ----

void H5ElementTextArea::set_value(std::string_view text) {
    blocks_.assign(utf8_to_utf32(text));
    note_edit(blocks_.end_position());
}

void H5ElementTextArea::replace_range(TextPosition first, TextPosition last, std::u32string_view text) {
    note_edit(blocks_.replace(first, last, text));
}

void H5ElementTextArea::replace_selection(std::u32string_view text) {
    if (!has_selection()) return replace_range(caret_, caret_, text);
    replace_range(std::min(head_, tail_), std::max(head_, tail_), text);
}

void H5ElementTextArea::note_edit(TextPosition caret) {
    caret_ = caret;
    head_ = tail_ = {};
    selection_active_ = false;
    pending_.caret = true;
    request_layout();
}

void H5ElementTextArea::request_layout() {
    pending_.layout = true;
    mark_need_update();
}

void H5ElementTextArea::input_text(std::string_view text, bool replace) {
    const std::u32string typed = utf8_to_utf32(text);
    if (replace) select_all();
    replace_selection(typed);
    // Text of several lines leaves the caret behind what followed it, too.
    if (typed.find_first_of(U"\r\n") != typed.npos) caret_ = blocks_.end_of(caret_.paragraph);
    post_text_event("oninput", utf32_to_utf8(typed));
}

void H5ElementTextArea::commit_text(std::string_view text) {
    set_attribute(atoms::kValue, text);
    post_text_event("oninput", blocks_.value());
}

// At the start of the text this still counts as an edit.
void H5ElementTextArea::delete_backward() {
    replace_range(blocks_.before(caret_), caret_, {});
}

// An empty paragraph is not joined to the next. The caret stays, so it is not reported as moved.
void H5ElementTextArea::delete_forward() {
    selection_active_ = false;
    if (blocks_[caret_.paragraph].text().empty()) return;
    const bool caret_was_pending = pending_.caret;
    replace_range(caret_, blocks_.after(caret_), {});
    pending_.caret = caret_was_pending;
}

// ---- Keys ----

bool H5ElementTextArea::on_key(KeyboardEvent& key) {
    const ObjectPtr<H5ElementTextArea> self(this);
    moved_last_ = Mark::Caret;
    const bool stopped = H5ElementTag::on_key(key);
    if (key.type() != "keydown" || key.defaultPrevented()) return stopped;
    apply_key(edit_key_of(key));
    if (pending_.layout) post_text_event("oninput", blocks_.value());
    return stopped;
}

void H5ElementTextArea::apply_key(EditKey key) {
    switch (key) {
        case EditKey::Enter: replace_selection(U"\n"); break;
        case EditKey::Backspace: has_selection() ? replace_selection({}) : delete_backward(); break;
        case EditKey::Delete: has_selection() ? replace_selection({}) : delete_forward(); break;
        case EditKey::SelectAll: select_all(); break;
        case EditKey::Copy: copy_selection(); break;
        case EditKey::Cut: cut_selection(); break;
        case EditKey::Paste: paste_clipboard(); break;
        case EditKey::Left:
        case EditKey::Right:
        case EditKey::Up:
        case EditKey::Down: step_caret(key); break;
        default: break;
    }
}

// At most one step for each layout pass. A selection stays.
void H5ElementTextArea::step_caret(EditKey arrow) {
    if (pending_.caret) return;
    relayout();
    const TextPosition target = arrow == EditKey::Left    ? blocks_.before(caret_)
                                : arrow == EditKey::Right ? blocks_.after(caret_)
                                : arrow == EditKey::Up    ? blocks_.above(caret_)
                                                          : blocks_.below(caret_);
    pending_.caret = std::exchange(caret_, target) != target;
    mark_need_update();
}

// ---- The selection and the clipboard ----

void H5ElementTextArea::select_all() {
    if (blocks_.is_empty()) return;
    head_ = {};
    tail_ = blocks_.end_position();
    selection_active_ = pending_.selection = true;
    mark_need_update();
}

bool H5ElementTextArea::write_selection_to_clipboard() {
    return has_selection() &&
           write_clipboard(blocks_.text_between(std::min(head_, tail_), std::max(head_, tail_)));
}

void H5ElementTextArea::copy_selection() {
    if (!pending_.layout) write_selection_to_clipboard();
}

void H5ElementTextArea::cut_selection() {
    if (write_selection_to_clipboard()) replace_selection({});
}

// An empty clipboard is pasted too, and so deletes the selection.
void H5ElementTextArea::paste_clipboard() {
    if (get_window()) input_text(read_clipboard(), false);
}

// ---- The pointer ----

// Only the caret's own move is reported as a click: an end of a selection that is not active moves unseen.
void H5ElementTextArea::place_mark(Mark mark, Point point) {
    pending_.selection |= mark != Mark::Caret;
    mark_need_update();
    if (blocks_.is_empty() || !(line_height() > 0)) return;
    relayout();
    position_of(mark) = position_from_point(point);
    pending_.caret |= mark == Mark::Caret;
}

bool H5ElementTextArea::activate() {
    const ObjectPtr<H5ElementTextArea> self(this);
    place_mark(Mark::Caret, get_last_hit_point());
    selection_active_ = false;
    if (is_focused()) show_input_method();
    return H5ElementTag::activate();
}

bool H5ElementTextArea::on_drag(std::string_view key, IntPoint pointer, H5Element* target,
                                H5Element* dragged) {
    if (key == "ondragstart") {
        selection_active_ = true;
        moved_last_ = Mark::Tail;
        place_mark(Mark::Head, to_local(pointer));
    } else if (key == "ondrag") {
        place_mark(Mark::Tail, to_local(pointer));
        restart_blink();
    } else if (key == "ondragend" && tail_ < head_) {
        std::swap(head_, tail_);
    }
    return H5ElementTag::on_drag(key, pointer, target, dragged);
}

}  // namespace orvane
