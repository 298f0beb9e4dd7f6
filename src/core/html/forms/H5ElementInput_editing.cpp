// How the host's text, keys and the pointer edit an input. An edit is complete before any handler runs.
#include <algorithm>

#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/events/KeyboardEvent.h"
#include "core/html/events/text_events.h"
#include "core/html/forms/H5ElementInput.h"
#include "platform/utf.h"

namespace orvane {
namespace {

constexpr double kDoublePressSeconds = 0.3;

}  // namespace

// ---- Text ----

KeyboardType H5ElementInput::get_keyboard_type() const {
    if (type_ == Type::Password) return KeyboardType::Password;
    return type_ == Type::Number ? KeyboardType::Number : KeyboardType::Text;
}

void H5ElementInput::input_text(std::string_view text, bool replace) {
    const std::u32string typed = utf8_to_utf32(text);
    // The selection goes even when the text that was to take its place is refused.
    const bool had_selection = !replace && anchor_;
    if (had_selection) delete_selection();

    std::u32string edited(replace ? U"" : text_.logical());
    const size_t position = replace ? 0 : caret_;
    edited.insert(position, typed);
    const bool accepted = accept_text(edited);
    if (accepted) set_text(std::move(edited), position + typed.size());
    if (accepted || had_selection) announce_edit();
}

std::pair<size_t, size_t> H5ElementInput::selected_range() const {
    const size_t anchor = anchor_.value_or(caret_);
    const size_t first = std::min(caret_, anchor);
    return {first, std::max(caret_, anchor) - first};
}

void H5ElementInput::erase(size_t first, size_t count) {
    set_text(std::u32string(text_.logical()).erase(first, count), first);
}

void H5ElementInput::delete_selection() {
    const auto [first, count] = selected_range();
    erase(first, count);
}

// False when there is nothing that may be copied.
bool H5ElementInput::copy_selection() {
    if (!anchor_ || type_ == Type::Password) return false;
    const auto [first, count] = selected_range();
    return write_clipboard(utf32_to_utf8(text_.logical().substr(first, count)));
}

// ---- Events ----

void H5ElementInput::announce_edit() {
    update_text_metrics();
    // First, so that a handler which takes the focus away causes the "change" of this very edit.
    change_pending_ = true;
    fire_value_event("oninput");
}

void H5ElementInput::finish_editing() {
    if (std::exchange(change_pending_, false)) fire_value_event("onchange");
}

void H5ElementInput::fire_value_event(std::string_view key) {
    if (has_listener(key)) fire_event(key, *make_event<InputEvent>(this, value_, event_type_of(key)));
}

// ---- Keys ----

bool H5ElementInput::on_key(KeyboardEvent& key) {
    const ObjectPtr<H5ElementInput> self(this);
    apply_key(edit_key_of(key));
    return H5ElementTag::on_key(key);
}

// No key extends the selection, and an arrow moves from the caret, not from the selection's edge.
void H5ElementInput::apply_key(EditKey key) {
    switch (key) {
        case EditKey::Copy: copy_selection(); break;
        case EditKey::Cut:
            // Fires no "input".
            if (copy_selection()) delete_selection();
            break;
        case EditKey::Paste:
            if (const std::string text = read_clipboard(); !text.empty()) input_text(text, false);
            break;
        case EditKey::SelectAll: place_caret(text_.size(), 0); break;
        case EditKey::Backspace:
        case EditKey::Delete: delete_at_caret(key); break;
        case EditKey::Home: place_caret(0); break;
        case EditKey::End: place_caret(text_.size()); break;
        case EditKey::Left:
            if (caret_ > 0) place_caret(caret_ - 1);
            break;
        case EditKey::Right: place_caret(std::min(caret_ + 1, text_.size())); break;
        case EditKey::Up: place_caret(caret_); break;
        case EditKey::Enter:
            if (H5Document* document = get_document()) document->blur_element(*this);
            break;
        default: break;
    }
}

void H5ElementInput::delete_at_caret(EditKey key) {
    const bool backward = key == EditKey::Backspace;
    if (anchor_) {
        delete_selection();
    } else if (caret_ == (backward ? 0 : text_.size())) {
        return;
    } else {
        erase(backward ? caret_ - 1 : caret_, 1);
    }
    announce_edit();
}

// ---- The pointer ----

bool H5ElementInput::activate() {
    const ObjectPtr<H5ElementInput> self(this);
    H5ElementTag::activate();
    const double now = TimeMgr::getTime();
    if (last_press_time_ && now - *last_press_time_ < kDoublePressSeconds) {
        last_press_time_.reset();
        place_caret(text_.size(), 0);
    } else {
        last_press_time_ = now;
        place_caret(hit_test_caret(get_last_hit_point().x));
        if (is_focused()) show_input_method();
    }
    return true;
}

// The caret stays where the press put it. Script hears of the drag's start and end, but not of its steps.
bool H5ElementInput::on_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) {
    if (key != "ondrag") return H5ElementTag::on_drag(key, pointer, target, dragged);
    place_caret(caret_, hit_test_caret(to_local(pointer).x));
    return true;
}

bool H5ElementInput::on_click(H5Element*, int, int) {
    mark_need_update();
    if (type_ == Type::File) open_file_dialog();
    return false;
}

}  // namespace orvane
