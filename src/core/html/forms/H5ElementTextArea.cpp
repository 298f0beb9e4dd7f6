// A text area's attributes, its events, and what script sees of it.
#include "core/html/forms/H5ElementTextArea.h"

#include "core/html/document/H5Document.h"
#include "core/html/events/text_events.h"
#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

// It has no script property: pages use the attribute or a listener.
constexpr std::string_view kStateHandlerKey = "onstatechange";

}  // namespace

// The caret's rectangle is made once and kept, so getCursorBoundingRect() hands script this same
// object on each call.
H5ElementTextArea::H5ElementTextArea(H5Document* document)
    : H5ElementEditable(document), blocks_(host_shapes_text_), caret_rect_(make_object<DomRect>()) {
    add_kind(kKindBit);
}

void H5ElementTextArea::init() {
    // Keeps the element alive through both calls, even if something they run lets go of it.
    const ObjectPtr<H5ElementTextArea> self(this);
    H5ElementEditable::init();
    compile_handler_attribute(kStateHandlerKey);
}

// ---- Attributes ----

void H5ElementTextArea::parse_attributes() {
    H5ElementEditable::parse_attributes();
    // A value attribute wins over the text content even when it is empty.
    const AttributeValue value = find_attribute(atoms::kValue);
    set_value(value ? *value : get_text_content());
}

// A removal takes effect here, unlike on an input: the value or placeholder becomes empty, and the
// cursor is shown again.
void H5ElementTextArea::set_attribute(Atom name, AttributeValue value) {
    if (name == atoms::kValue) {
        set_value(value.value_or(""));
    } else if (name == atoms::kPlaceholder) {
        store_placeholder(value.value_or(""));
        // A placeholder has to be laid out anew, while the cursor flag below only changes what is
        // painted.
        request_layout();
    } else if (name == atoms::kShowCursor) {
        show_cursor_ = value.value_or("true") == "true";
        mark_need_update();
    }
    H5ElementTag::set_attribute(name, value);
}

// ---- Events ----

template <class Event, class... Arguments>
void H5ElementTextArea::post_event(std::string_view key, Arguments... arguments) {
    H5Document* document = get_document();
    if (!document) return;
    // The event waits for the end of the frame. `key` is captured as a view, and so is the state
    // that post_state_event() passes on, so callers must give text that lives that long, such as a
    // literal.
    document->add_end_frame_task(
        this, key, [weak = WeakPtr<H5ElementTextArea>(this), key, ... arguments = std::move(arguments)] {
            // The area may be gone by then. Listeners are looked up only now, so one added later
            // in the same frame still hears the event, and without one no event is made.
            const ObjectPtr<H5ElementTextArea> area = weak.lock();
            if (area && area->has_listener(key))
                area->fire_event(key, *make_event<Event>(area.get(), arguments...));
        });
}

void H5ElementTextArea::post_text_event(std::string_view key, std::string_view data) {
    // Copied into a string, because the caller's text may not last until the task runs.
    post_event<InputEvent>(key, std::string(data), event_type_of(key));
}

void H5ElementTextArea::post_state_event(std::string_view state, Point start, Point end) {
    post_event<TextAreaStateEvent>(kStateHandlerKey, state, start, end);
}

// ---- Script ----

template <H5ElementTextArea::Mark kEnd>
uint32_t H5ElementTextArea::get_selection_index() {
    // With nothing selected, both script properties give the caret's index.
    return blocks_.position_to_index(has_selection() ? position_of(kEnd) : caret_);
}

// Script cannot begin a selection, only move the ends of one.
template <H5ElementTextArea::Mark kEnd>
void H5ElementTextArea::set_selection_index(int32_t index) {
    // Brings the blocks up to date first, since the index is resolved against them.
    sync_layout();
    if (has_selection()) {
        position_of(kEnd) = blocks_.index_to_position(index);
        on_selection_changed();
    } else {
        // Either property moves the caret here. In a longer text without a selection, setting
        // selectionStart to 2 and then selectionEnd to 5 selects nothing and leaves the caret at
        // 5.
        caret_ = blocks_.index_to_position(index);
        on_caret_moved();
    }
}

template <H5ElementTextArea::Mark kMark>
void H5ElementTextArea::place_from_script(float x, float y) {
    // Recorded before the mark is placed, so that whatever place_mark() sets off already sees
    // which one moved.
    moved_last_ = kMark;
    place_mark(kMark, {x, y});
}

OV_BIND_CLASS(H5ElementTextArea, H5ElementTag, "H5ElementTextArea") {
    using Area = H5ElementTextArea;
    // The setters of "placeholder" and "value" go through set_attribute(), which keeps the
    // attribute in step with what is shown.
    members
        .accessor<[](Area& area) { return area.get_placeholder(); },
                  [](Area& area, std::string_view text) { area.set_attribute(atoms::kPlaceholder, text); }>(
            "placeholder")
        .accessor<&Area::get_text_buffer,
                  [](Area& area, std::string_view text) { area.set_attribute(atoms::kValue, text); }>("value")
        .accessor<&Area::get_selection_index<Mark::Head>, &Area::set_selection_index<Mark::Head>>(
            "selectionStart")
        .accessor<&Area::get_selection_index<Mark::Tail>, &Area::set_selection_index<Mark::Tail>>(
            "selectionEnd")
        .event_handlers(kEditHandlerKeys)
        .method<&Area::place_from_script<Mark::Caret>>("updateCursorPosition")
        .method<&Area::place_from_script<Mark::Head>>("updateSelectionHead")
        .method<&Area::place_from_script<Mark::Tail>>("updateSelectionTail")
        .method<[](Area& area) { return area.caret_rect_; }>("getCursorBoundingRect")
        .method<&Area::copy_selection>("copy")
        .method<&Area::paste_clipboard>("paste")
        .method<&Area::cut_selection>("cut");
}

}  // namespace orvane
