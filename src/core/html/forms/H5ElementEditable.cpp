#include "core/html/forms/H5ElementEditable.h"

#include <algorithm>
#include <cmath>

#include "core/html/document/H5Document.h"
#include "core/html/events/KeyboardEvent.h"
#include "core/html/scroll/H5Scroll.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/text/text_painting.h"
#include "core/html/window/H5Window.h"
#include "platform/utf.h"

namespace orvane {
namespace {

constexpr float kBlinkPeriod = 1;  // seconds; the caret shows in the first half

constexpr WebColor kDefaultSelectionColor{255, 0, 0, 100};
constexpr WebColor kDefaultPlaceholderColor{128, 128, 128};

// From the first of the pseudo elements that has a rule. A rule without the property gives black.
WebColor pseudo_element_color(const H5ElementTag& element, std::initializer_list<std::string_view> names,
                              Atom property, WebColor without_rule) {
    for (const std::string_view name : names) {
        const H5Style* style = element.find_pseudo_element_style(name);
        if (!style) continue;
        const H5PropertyValue* declaration = style->find(property);
        return declaration ? declaration->as_color() : WebColor();
    }
    return without_rule;
}

IKMWindow* host_window_of(const H5Element& element) {
    const H5Window* window = element.get_window();
    return window ? window->get_host_window() : nullptr;
}

}  // namespace

EditKey edit_key_of(const KeyboardEvent& key) {
    const bool is_letter = key.key() >= 'A' && key.key() <= 'Z';
    return key.type() == "keydown" && (!is_letter || key.ctrlKey()) ? EditKey{key.key()} : EditKey::None;
}

H5ElementEditable::H5ElementEditable(H5Document* document)
    : H5ElementTag(document),
      host_shapes_text_(get_container() && get_container()->get_texture_formats().shapes_text) {
    mutable_styles().flex_direction = FlexDirection::Row;
    // Pointer drags select.
    set_draggable(true);
    H5ElementTag::set_attribute(atoms::kFeedback, "false");
}

void H5ElementEditable::init() {
    const ObjectPtr<H5ElementTag> self(this);
    H5ElementTag::init();
    compile_handler_attributes(kEditHandlerKeys);
}

void H5ElementEditable::parse_attributes() {
    H5ElementTag::parse_attributes();
    set_draggable(true);
    store_placeholder(get_attribute(atoms::kPlaceholder));
}

void H5ElementEditable::store_placeholder(std::string_view text) {
    placeholder_ = text;
    shaped_placeholder_ = shape(utf8_to_utf32(placeholder_));
    placeholder_label_.utf8 = utf32_to_utf8(shaped_placeholder_.display());
}

// ---- Focus and the host ----

bool H5ElementEditable::is_focused() const {
    const H5Document* document = get_document();
    return document && document->get_focus_element() == this;
}

void H5ElementEditable::fire_onfocus() {
    const ObjectPtr<H5ElementTag> self(this);
    show_input_method();
    restart_blink();
    mark_need_update();
    H5ElementTag::fire_onfocus();
}

void H5ElementEditable::fire_onblur() {
    const ObjectPtr<H5ElementTag> self(this);
    if (H5DocumentContainer* container = get_container()) container->hide_input_method();
    finish_editing();
    H5ElementTag::fire_onblur();
    mark_need_update();
}

void H5ElementEditable::show_input_method() {
    if (H5DocumentContainer* container = get_container()) container->show_input_method(*this);
}

std::string H5ElementEditable::read_clipboard() const {
    IKMWindow* host = host_window_of(*this);
    return host ? host->get_clipboard_text() : std::string();
}

bool H5ElementEditable::write_clipboard(std::string_view text) const {
    IKMWindow* host = host_window_of(*this);
    if (host) host->set_clipboard_text(text);
    return host != nullptr;
}

// ---- Style and geometry ----

void H5ElementEditable::parse_render_styles(bool force) {
    if (force || is_dirty(Dirty::RenderStyles)) read_colors();
    H5ElementTag::parse_render_styles(force);
}

void H5ElementEditable::read_colors() {
    caret_color_ = H5CssStyleReader(*this).read_color(atoms::kCaretColor);
    selection_color_ =
        pseudo_element_color(*this, {"selection"}, atoms::kBackgroundColor, kDefaultSelectionColor);
    placeholder_color_ = pseudo_element_color(
        *this, {"-moz-placeholder", "-webkit-input-placeholder", "-ms-input-placeholder"}, atoms::kColor,
        kDefaultPlaceholderColor);
}

void H5ElementEditable::update(float dt) {
    H5ElementTag::update(dt);
    if (!show_cursor_ || !is_focused()) return;
    blink_clock_ = std::fmod(blink_clock_ + dt, kBlinkPeriod);
    mark_need_update();
}

TextRuler H5ElementEditable::ruler() const {
    return {get_container(), font_.handle};
}

Point H5ElementEditable::to_local(IntPoint pointer) {
    return get_inverse_global_matrix().map({static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
}

Rect H5ElementEditable::get_clip_rect() {
    const Rect clip = H5ElementTag::get_clip_rect();
    const Edges padding = get_paddings();
    return {clip.x + padding.left, clip.y + padding.top, clip.width - padding.horizontal(),
            clip.height - padding.vertical()};
}

// ---- Scrolling ----

void H5ElementEditable::update_scroll_range() {
    H5ElementTag::update_scroll_range();
    if (H5Scroll* scroll = get_scroll()) scroll->set_view_size(get_content_rect().size());
}

Point H5ElementEditable::scroll_offset() const {
    const H5Scroll* scroll = get_scroll();
    return scroll ? Point{scroll->get_scroll_left(), scroll->get_scroll_top()} : Point();
}

void H5ElementEditable::scroll_to(Point offset) {
    H5Scroll* scroll = get_scroll();
    if (!scroll) return;
    update_scroll_range();
    // The container does not test an offset that it already has, though the text may have shrunk.
    const Size range = scroll->get_scroll_range();
    scroll->set_scroll_left(std::max(std::min(offset.x, range.width), 0.0f));
    scroll->set_scroll_top(std::max(std::min(offset.y, range.height), 0.0f));
}

// ---- Painting ----

bool H5ElementEditable::caret_is_lit() const {
    return show_cursor_ && blink_clock_ < kBlinkPeriod / 2 && is_focused();
}

// The children are never painted: a text area's only gave it its first text.
bool H5ElementEditable::paint(PaintContext& context) {
    if (!should_paint_self(context)) return false;
    if (defer_if_fixed(context)) return true;
    const PaintElementScope scope(context.container, *this);
    paint_box(context);
    paint_content(context.faded_by(get_styles().opacity));
    return true;
}

void H5ElementEditable::draw_label(const PaintContext& context, const Label& label, Point origin,
                                   WebColor color, Shadow shadow) {
    TextPaint text = text_paint_of(context, *this);
    text.box = {0, 0, label.width, line_height()};
    text.color = faded(color, context.opacity);
    const Matrix2D matrix = getGlobalMatrix().translated(origin);
    if (shadow != Shadow::None) {
        TextShadow declared = get_styles().text_shadow();
        if (shadow == Shadow::Sharp) declared.blur = 0;
        paint_text_shadow(context, object_id(), matrix, label.utf8, text, declared);
    }
    context.container.draw_text(context.target, object_id(), matrix, label.utf8, text);
}

void H5ElementEditable::draw_placeholder(const PaintContext& context, Point origin, Shadow shadow) {
    if (!placeholder_label_.utf8.empty())
        draw_label(context, placeholder_label_, origin, placeholder_color_, shadow);
}

void H5ElementEditable::draw_highlight(const PaintContext& context, Point origin, const Rect& box) {
    if (!(box.width > 0)) return;
    context.container.draw_background(context.target, object_id(), getGlobalMatrix().translated(origin),
                                      {.box = box, .color = faded(selection_color_, context.opacity)});
}

void H5ElementEditable::draw_caret(const PaintContext& context, Point origin, Point from, Point to) {
    context.container.draw_line(context.target, object_id(), getGlobalMatrix().translated(origin),
                                {.from = from, .to = to, .color = faded(caret_color_, context.opacity)});
}

}  // namespace orvane
