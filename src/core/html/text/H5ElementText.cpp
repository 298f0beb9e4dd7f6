/*
 * Keeps a text node's string as written beside the form that is displayed, and measures and paints
 * it as one line in the parent's style. set_text derives the displayed form, and remeasure caches
 * the size and font handle; on_measure then hands that size to layout. A content change, or a
 * restyle that alters the measurement, goes on to invalidate_layout, which dirties the node's own
 * layout, if it has one, and tells a parent that is a text field.
 */
#include "core/html/text/H5ElementText.h"

#include <algorithm>

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/mutation/MutationReporting.h"
#include "core/html/text/H5ElementTextField.h"
#include "core/html/text/shaping/complex_text.h"
#include "core/html/text/text_painting.h"
#include "core/script/ClassBuilder.h"
#include "platform/utf.h"

namespace orvane {
namespace {

bool is_ascii_text(std::string_view text) {
    // The parameter is unsigned because a byte above 0x7F would be negative in a signed char and
    // pass the test.
    return std::ranges::all_of(text, [](unsigned char c) { return c < 0x80; });
}

bool has_host_font(const FontRecord* font) {
    return font && font->handle != 0 && font->size != 0;
}

}  // namespace

OV_BIND_CLASS(H5ElementText, H5Element, "H5ElementText") {
    // Both script names share one accessor pair, so a write to either takes the whole path of
    // set_text_content.
    for (const char* name : {"data", "textContent"}) {
        members.accessor<&H5ElementText::get_text_content, &H5ElementText::set_text_content>(name);
    }
}

H5ElementText::H5ElementText(std::string_view text, H5Document* document)
    : H5Element(document, WithLayout::OnDemand) {
    add_kind(kKindBit);
    // Looked up once, by the first text node. If that finds nothing, each node sets the name for
    // itself.
    static const std::string* const kName = find_shared_tag_name("#text");
    kName ? set_shared_tag_name(*kName) : set_tag_name("#text");
    set_text(text);
    enable_measure();
}

ObjectPtr<H5Element> H5ElementText::cloneNode(bool) {
    H5Document* document = get_document();
    return document ? document->createTextNode(text_) : nullptr;
}

// ---- The text ----

void H5ElementText::set_text(std::string_view text) {
    text_ = text;
    display_text_.reset();
    is_complex_ = false;
    const auto show = [this](std::string shown) {
        // Equal text is not stored twice: display_text_ stays null and display_text() falls back
        // to text_.
        if (shown != text_) display_text_ = std::make_unique<const std::string>(std::move(shown));
    };

    // Only a text that is a lone tab becomes four spaces; "a\tb" is ASCII and stays as written.
    if (text_ == "\t") {
        show("    ");
    } else if (text_ == "\n" || text_ == "\r") {
        show("");
    } else if (!is_ascii_text(text_)) {
        const H5DocumentContainer* container = get_container();
        const bool host_shapes = container && container->get_texture_formats().shapes_text;
        std::u32string prepared;
        is_complex_ = prepare_complex_text(utf8_to_utf32(text_), prepared, {.host_order = host_shapes});
        show(utf32_to_utf8(prepared));
    }
}

void H5ElementText::set_text_content(std::string_view text) {
    // Must come before set_text, while text_ still holds the old value.
    report_character_data_changed(*this, text_);
    set_text(text);
    // The result is ignored: new text of the same size must still be laid out again.
    remeasure();
    invalidate_layout();
    mark_need_update();
}

// ---- Style, all of it the parent's ----

bool H5ElementText::parse_layout_styles(bool) {
    OV_PROFILE_ZONE("orvane::H5ElementText::parse_layout_styles");
    if (remeasure()) invalidate_layout();
    return false;
}

const H5PropertyValue* H5ElementText::find_style_property(Atom name, bool inherit) const {
    const H5ElementTag* parent = get_parent_element();
    return inherit && parent ? parent->find_style_property(name, inherit) : nullptr;
}

const FontRecord* H5ElementText::get_font() const {
    const H5ElementTag* parent = get_parent_element();
    return parent ? parent->get_font() : nullptr;
}

WhiteSpace H5ElementText::get_white_space() const {
    const H5ElementTag* parent = get_parent_element();
    return parent ? parent->get_white_space() : WhiteSpace::Normal;
}

H5CssVisibility H5ElementText::get_visibility(bool own_only) const {
    const H5ElementTag* parent = get_parent_element();
    return parent ? parent->get_visibility(own_only) : H5CssVisibility::Hidden;
}

// ---- Measuring ----

float H5ElementText::get_font_metric(float, float) {
    const FontRecord* font = get_font();
    return has_host_font(font) ? font->metrics.baseline : 0;
}

void H5ElementText::get_box_size(Size& size) {
    const FontRecord* font = get_font();
    H5DocumentContainer* container = get_container();
    // Leaves `size` untouched, so remeasure keeps the last measured size.
    if (!font || !container) return;
    if (text_.find_first_not_of(' ') == std::string::npos) {
        size = {};
    } else if (has_host_font(font)) {
        // Every restyle measures again; the buffer spares an allocation each time.
        thread_local std::u32string characters;
        utf8_to_utf32(display_text(), characters);
        size = {container->measure_text_width(characters, font->handle, 0, is_complex_),
                static_cast<float>(font->metrics.height)};
    } else {
        // Without a usable host font, each byte counts as one font size: "abc" at size 16 gives 48
        // by 16.
        size = {static_cast<float>(text_.size() * font->size), static_cast<float>(font->size)};
    }
}

bool H5ElementText::remeasure() {
    // Copied first, since get_box_size overwrites measured_size_ in place.
    const auto before = std::pair(measured_size_, measured_font_);
    get_box_size(measured_size_);
    if (const FontRecord* font = get_font()) measured_font_ = font->handle;
    // The handle counts too: another font may give the same size, yet the lines need it.
    return std::pair(measured_size_, measured_font_) != before;
}

void H5ElementText::invalidate_layout() {
    if (H5CssLayout* layout = get_layout()) layout->mark_dirty();
    H5ElementTag* parent = get_parent_element();
    // Only a direct parent is told here; a field further up notices in its own update, through its
    // child's needs_update.
    if (auto* field = parent ? parent->as<H5ElementTextField>() : nullptr) field->invalidate_items();
}

// ---- Painting ----

bool H5ElementText::paint(PaintContext& context) {
    const H5ElementTag* parent = get_parent_element();
    if (!parent) return false;
    const PaintElementScope scope(context.container, *this);
    // Read once, so that the push and the pop agree.
    const bool clips = is_clipping();
    if (clips) context.container.push_clip_box(context.target, object_id(), clip_box_of(*this));
    paint_text(context, *parent, object_id(), display_text(), getGlobalMatrix(), get_layout_box().size());
    if (clips) context.container.pop_clip(context.target);
    return false;
}

}  // namespace orvane
