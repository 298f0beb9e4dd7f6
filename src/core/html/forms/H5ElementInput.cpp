// An input's attributes, its value, and what script sees of it.
#include "core/html/forms/H5ElementInput.h"

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/forms/file_dialog.h"
#include "core/script/ClassBuilder.h"
#include "platform/utf.h"

namespace orvane {

// Setting "value" goes through set_value() and leaves the attribute as it was, while "accept" and
// "multiple" live in their attributes, where open_file_dialog() reads them.
OV_BIND_CLASS(H5ElementInput, H5ElementTag, "H5ElementInput") {
    using Input = H5ElementInput;
    members.event_handlers(kEditHandlerKeys)
        .accessor<[](Input& input) { return input.get_placeholder(); }, &Input::set_placeholder>(
            "placeholder")
        .accessor<&Input::get_text_buffer, &Input::set_value>("value")
        .accessor<[](Input& input) { return input.get_attribute(atoms::kAccept); },
                  [](Input& input, std::string_view text) { input.set_attribute(atoms::kAccept, text); }>(
            "accept")
        .accessor<[](Input& input) { return input.hasAttribute(atoms::kMultiple); },
                  [](Input& input, bool on) {
                      // Only the attribute's presence counts, so turning it off passes no value;
                      // the text "false" would still read as on.
                      input.set_attribute(atoms::kMultiple, on ? AttributeValue("multiple") : std::nullopt);
                  }>("multiple")
        .accessor<&Input::files_>("files");
}

H5ElementInput::H5ElementInput(H5Document* document) : H5ElementEditable(document) {
    add_kind(kKindBit);
}

// ---- Attributes ----

void H5ElementInput::parse_attributes() {
    // Markup spells it without the hyphen, later changes with it.
    static const Atom kInitialShowCursor("showcursor");

    H5ElementEditable::parse_attributes();
    // The type comes before the value, because set_value() filters and masks by type_.
    set_type(get_attribute(atoms::kType));
    show_cursor_ = get_attribute_bool(kInitialShowCursor, true);
    set_value(get_attribute(atoms::kValue));
}

// "placeholder" is not among these: only markup and the script property set it.
void H5ElementInput::set_attribute(Atom name, AttributeValue value) {
    H5ElementTag::set_attribute(name, value);
    set_draggable(true);
    // A removal stops here: the type, the value and the cursor flag stay as they were.
    if (!value) return;
    const std::string_view text = get_attribute(name);
    if (name == atoms::kType) {
        set_type(text);
    } else if (name == atoms::kValue) {
        set_value(text);
    } else if (name == atoms::kShowCursor) {
        show_cursor_ = text == "true";
        mark_need_update();
    }
}

bool H5ElementInput::serialises_attribute(const AttributeMap::Entry& attribute) const {
    return attribute.name != atoms::kValue || (type_ != Type::Password && attribute.value != "false");
}

void H5ElementInput::set_type(std::string_view name) {
    // The index is cast, so the list must keep the order of Type: "password" is at index 2, which
    // is Type::Password.
    const auto type = static_cast<Type>(value_index(name, "text;file;password;number", 0));
    // Under a new type the value is filtered and masked again. Passing value_ itself works because
    // set_value() converts it to code points before set_text() overwrites it.
    if (std::exchange(type_, type) != type) set_value(value_);
}

// ---- The value ----

bool H5ElementInput::accept_text(std::u32string_view text) const {
    // A lone "-" is let through, or no negative number could be typed. Otherwise the whole text
    // must parse: "12a" stops after 2 of 3 characters and is refused.
    if (type_ != Type::Number || text == U"-") return true;
    const std::string number = utf32_to_utf8(text);
    size_t consumed = 0;
    parse_double(number, &consumed);
    return consumed == number.size();
}

void H5ElementInput::set_value(std::string_view text) {
    std::u32string code_points = utf8_to_utf32(text);
    if (!accept_text(code_points)) code_points.clear();
    // Read before the move, which may empty the string.
    const size_t end = code_points.size();
    set_text(std::move(code_points), end);
}

void H5ElementInput::set_text(std::u32string text, size_t caret) {
    value_ = utf32_to_utf8(text);
    text_ = type_ == Type::Password ? ShapedText::masked(std::move(text)) : shape(std::move(text));
    label_.utf8 = utf32_to_utf8(text_.display());
    // These edges belong to the old characters; hit_test_caret() fills them again when it finds
    // them empty.
    character_edges_.clear();
    place_caret(caret);
}

// Leaving out `anchor` drops the selection. Both positions must lie within text_. Their x places
// are only marked stale here, and update_text_metrics() works them out later.
void H5ElementInput::place_caret(size_t caret, std::optional<size_t> anchor) {
    caret_ = caret;
    anchor_ = anchor;
    metrics_stale_ = true;
    mark_need_update();
}

void H5ElementInput::set_placeholder(std::string_view text) {
    store_placeholder(text);
    // Nothing moves; this marks the metrics stale, so that the new placeholder gets measured.
    place_caret(caret_, anchor_);
}

// ---- Files ----

void H5ElementInput::open_file_dialog() {
    pick_files(get_attribute(atoms::kAccept), hasAttribute(atoms::kMultiple),
               [weak = WeakPtr<H5ElementInput>(this)](FileList files) {
                   // The input may be gone when the dialog answers. If it is not, this reference
                   // keeps it alive while the handler runs.
                   if (const ObjectPtr<H5ElementInput> input = weak.lock()) {
                       input->files_ = std::move(files);
                       input->fire_event("onchange");
                   }
               });
}

}  // namespace orvane
