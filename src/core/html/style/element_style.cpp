/*
 * Reads, sets and removes single properties of an element's inline style. set_element_style looks
 * the name up in kDirectPaths: a listed property is stored and its value written straight into the
 * computed style, with few follow-up marks, while any other is stored and left to the style pass.
 * An empty value goes to remove_element_style, which has the declared style made again.
 * style_properties pairs the script names with the atoms that these functions take.
 */
#include "core/html/style/element_style.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "common/public/Profiler.h"
#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/animation/AnimationComponent.h"
#include "core/html/animation/H5CssTransitionScope.h"
#include "core/html/css/H5CssImageSource.h"
#include "core/html/css/keywords.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/style/H5CssStyleReader.h"
#include "core/html/style/background_image.h"

namespace orvane {
namespace {

// clang-format off
constexpr std::string_view kStyleScriptNames[] = {
    "cssText", "pointerEvents", "color", "backgroundColor", "backgroundImage", "backgroundRepeat",
    "backgroundSize", "backgroundPosition", "left", "right", "top", "bottom", "width", "height",
    "aspectRatio", "display", "position", "overflow", "overflowStyle", "whiteSpace", "visibility", "flex",
    "flexDirection", "flexWrap", "flexGrow", "flexShrink", "flexBasis", "alignItems", "alignContent",
    "alignSelf", "justifyContent", "zIndex", "minWidth", "minHeight", "maxWidth", "maxHeight", "margin",
    "marginLeft", "marginRight", "marginTop", "marginBottom", "padding", "paddingLeft", "paddingRight",
    "paddingTop", "paddingBottom", "animation", "animationName", "animationTimingFunction",
    "animationDuration", "animationDelay", "animationIterationCount", "animationDirection",
    "animationFillMode", "animationPlayState", "transform", "transition", "border", "borderLeft",
    "borderLeftWidth", "borderLeftColor", "borderLeftStyle", "borderRight", "borderRightWidth",
    "borderRightColor", "borderRightStyle", "borderTop", "borderTopWidth", "borderTopColor",
    "borderTopStyle", "borderBottom", "borderBottomWidth", "borderBottomColor", "borderBottomStyle",
    "borderColor", "borderRadius", "borderRadiusX", "borderRadiusY", "borderTopLeftRadiusX",
    "borderTopRightRadiusX", "borderBottomLeftRadiusX", "borderBottomRightRadiusX", "borderTopLeftRadiusY",
    "borderTopRightRadiusY", "borderBottomLeftRadiusY", "borderBottomRightRadiusY", "borderImage",
    "borderImageSource", "borderImageSlice", "borderImageRepeat", "borderImageModel", "opacity",
    "lineClamp", "lineHeight", "textAlign", "textDisplayOnblur", "orvaneTextDisplayOnblur",
    "verticalAlign", "letterSpacing", "textShadow", "textDecoration", "fontSize", "fontFamily",
    "fontWeight", "fontStyle", "scrollbarColor", "caretColor", "cursor", "fastTop", "wordBreak",
    "-orvane-render-layer", "boxShadow", "objectFit", "textStroke", "textStrokeWidth", "textStrokeColor",
};
// clang-format on

// "backgroundColor" gives "background-color".
std::string camel_to_kebab(std::string_view name) {
    std::string result;
    for (char c : name) {
        // A capital starts a new word, so "borderTopLeftRadiusX" becomes
        // "border-top-left-radius-x". A name without capitals, such as "-orvane-render-layer",
        // passes through unchanged.
        if (is_ascii_upper(c)) result += '-';
        result += to_ascii_lower(c);
    }
    return result;
}

// ---- Ways to keep the declaration ----

void store_style_attribute(H5ElementTag& element, Atom, std::string_view value) {
    element.set_style(value);
}

void store_longhand(H5ElementTag& element, Atom name, std::string_view value) {
    element.set_style_property(name, value);
}

// Expands a shorthand, and tells no observer.
void store_silently(H5ElementTag& element, Atom name, std::string_view value) {
    element.get_inline_style().add_property(name, value);
    // Has to follow the add, or the new declaration would not be among those combined. A caller
    // that wants the change known reports it itself, as set_style_for_next_update does.
    element.combine_inline_style();
}

// ---- Writing the computed style. Each asks for the least follow-up work that shows its value. ----

template <H5CssLength LengthEdges::*Offset, H5CssLayout::Edge Side>
void write_offset(H5ElementTag& element, std::string_view value) {
    H5CssLength& offset = element.mutable_styles().offsets.*Offset;
    offset = H5CssStyleReader(element).parse_length_value(value);
    // The layout node is handed the offset directly because Dirty::LayoutNode is not set here. An
    // element without a layout still keeps the value in its computed style.
    if (H5CssLayout* layout = element.get_layout()) layout->set_offset(Side, offset);
    element.mark_need_update();
}

template <H5CssLength ComputedValues::*Extent>
void write_size(H5ElementTag& element, std::string_view value) {
    // Unlike an offset, the size is not handed to the layout node, so the node is marked dirty to
    // take it up later.
    element.mutable_styles().*Extent = H5CssStyleReader(element).parse_length_value(value);
    element.set_dirty(Dirty::LayoutNode);
}

void write_display(H5ElementTag& element, std::string_view value) {
    // Display::Flex is the fallback for text that is none of the keywords.
    element.mutable_styles().display = parse_keyword(value, kDisplayKeywords, Display::Flex);
    element.set_dirty(Dirty::LayoutNode);
}

void write_visibility(H5ElementTag& element, std::string_view value) {
    element.mutable_styles().visibility =
        parse_keyword(value, H5CssVisibility::kKeywords, H5CssVisibility::Inherit);
    // A hidden parent learns in its update that it has a visible child to paint.
    element.mark_need_update();
}

void write_color(H5ElementTag& element, std::string_view value) {
    element.mutable_styles().color = WebColor::from_string(value);
    // Color is inherited in CSS, so descendants may show the new value too and are marked with the
    // element.
    element.set_dirty_recursive(Dirty::RenderStyles);
}

void write_opacity(H5ElementTag& element, std::string_view value) {
    // The number is clamped before it is kept. Descendants are marked as well, since an element's
    // opacity shows on its whole subtree.
    element.mutable_styles().opacity = clamp_opacity(parse_float(value));
    element.set_dirty_recursive(Dirty::RenderStyles);
}

void write_background_image(H5ElementTag& element, std::string_view value) {
    H5CSSStyles& styles = element.mutable_styles();
    // A new record has yet to read where the image goes.
    if (!styles.background()) element.set_dirty(Dirty::RenderStyles);
    // The test for a missing record has to come before this line, because ensure_background makes
    // one. A value that names no image stores null, which drops the image shown so far.
    styles.ensure_background().image = load_background_image(element, H5CssImageSource::from_string(value));
}

void write_background_color(H5ElementTag& element, std::string_view value) {
    // web_color_zero is the fallback for text that is no color. No dirty flag is set here:
    // set_element_style has noted the paint change before it calls this.
    element.mutable_styles().ensure_background().color = WebColor::from_string(value, web_color_zero);
}

void write_animation_play_state(H5ElementTag& element, std::string_view value) {
    // Without a component there are no animations to pause or resume, and the state is then kept
    // in the inline declaration alone.
    if (AnimationComponent* component = element.get_animation_component()) {
        H5CssAnimation::set_play_states(component->animations, value);
    }
    element.mark_need_update();
}

template <H5CssBorderEdge EdgesOf<H5CssBorderEdge>::*Side>
void write_border_color(H5ElementTag& element, std::string_view value) {
    (element.mutable_styles().ensure_border().*Side).color = WebColor::from_string(value);
    element.set_dirty(Dirty::RenderStyles);
}

// The value argument goes unused: the shadow is read back through the style reader. The
// declaration must therefore be stored and combined before this runs, or the previous shadow would
// be read again.
void write_box_shadow(H5ElementTag& element, std::string_view) {
    element.mutable_styles().set_effect<&H5CssEffects::box_shadow>(
        H5CssStyleReader(element).read_box_shadow());
    element.set_dirty(Dirty::RenderStyles);
}

// When a write restarts the element's transitions.
enum class Restart : uint8_t { Never, IfListed, Always };

// A property that does not wait for the style passes.
struct DirectPath {
    Atom name;
    void (*store)(H5ElementTag&, Atom, std::string_view);
    void (*write)(H5ElementTag&, std::string_view);  // null when storing does it all
    // For IfListed, set_element_style opens the transition scope with the property's name; for
    // Always it opens one for the element without a name.
    Restart restart = Restart::Never;
};

// The lookup takes the first row with the name, so a second row for the same property would never
// be reached. The choice of store also decides whether a removal is reported.
constexpr DirectPath kDirectPaths[] = {
    {atoms::kCssText, store_style_attribute, nullptr},
    {atoms::kTop, store_longhand, write_offset<&LengthEdges::top, H5CssLayout::Edge::Top>, Restart::IfListed},
    {atoms::kLeft, store_longhand, write_offset<&LengthEdges::left, H5CssLayout::Edge::Left>,
     Restart::IfListed},
    {atoms::kRight, store_longhand, write_offset<&LengthEdges::right, H5CssLayout::Edge::Right>,
     Restart::IfListed},
    {atoms::kBottom, store_longhand, write_offset<&LengthEdges::bottom, H5CssLayout::Edge::Bottom>,
     Restart::IfListed},
    {atoms::kDisplay, store_longhand, write_display},
    {atoms::kVisibility, store_longhand, write_visibility},
    {atoms::kColor, store_longhand, write_color, Restart::IfListed},
    {atoms::kOpacity, store_longhand, write_opacity, Restart::IfListed},
    {atoms::kBackgroundImage, store_longhand, write_background_image},
    {atoms::kBackgroundColor, store_longhand, write_background_color, Restart::IfListed},
    {atoms::kWidth, store_longhand, write_size<&ComputedValues::width>, Restart::IfListed},
    {atoms::kHeight, store_longhand, write_size<&ComputedValues::height>, Restart::IfListed},
    {atoms::kAnimationPlayState, store_silently, write_animation_play_state},
    {atoms::kBorderLeftColor, store_longhand, write_border_color<&H5CssBorder::left>, Restart::Always},
    {atoms::kBorderRightColor, store_longhand, write_border_color<&H5CssBorder::right>, Restart::Always},
    {atoms::kBorderBottomColor, store_longhand, write_border_color<&H5CssBorder::bottom>, Restart::Always},
    {atoms::kBorderTopColor, store_longhand, write_border_color<&H5CssBorder::top>, Restart::Always},
    {atoms::kBoxShadow, store_silently, write_box_shadow},
};

void set_style_for_next_update(H5ElementTag& element, Atom name, std::string_view value) {
    OV_PROFILE_ZONE("script::style_prop_setter", "style_prop_stter.generic");
    store_silently(element, name, value);
    // Any property without a direct path comes through here, inherited ones included, so the
    // styles of the descendants have to be worked out again too.
    element.set_dirty_recursive(Dirty::Styles);
    element.report_style_changed();
}

// Pages set an empty value to take their own back: the rules' value, or none, applies again.
void remove_element_style(H5ElementTag& element, Atom name, bool reported) {
    OV_PROFILE_ZONE("script::style_prop_setter", "style_prop_setter.remove");
    // Most elements have no inline style, and keep having none.
    if (std::as_const(element).get_inline_style().empty() ||
        !element.get_inline_style().remove_property(name))
        return;
    // The declared style only ever takes declarations in; it is made again from the rules and what is left.
    element.refresh_styles();
    // Even a property with a direct path waits for the style pass here: the value that applies
    // next comes from the rules, and there is no new text to write directly.
    element.set_dirty_recursive(Dirty::Styles);
    element.note_paint_change();
    if (reported) element.report_style_changed();
}

}  // namespace

std::span<const StyleProperty> style_properties() {
    // Built on the first call and kept from then on, so the returned span stays good between
    // calls. The script names are views of string literals and need no owner.
    static const auto properties = [] {
        std::vector<StyleProperty> list;
        for (std::string_view name : kStyleScriptNames) list.push_back({name, Atom(camel_to_kebab(name))});
        return list;
    }();
    return properties;
}

std::string_view get_element_style(const H5ElementTag& element, Atom name) {
    OV_PROFILE_ZONE("script::style_prop_getter");
    // Only the inline style is searched, so a property that gets its value from the rules alone
    // reads as empty.
    const H5PropertyValue* declaration = element.get_inline_style().find(name);
    return declaration ? declaration->value() : std::string_view();
}

void set_element_style(H5ElementTag& element, Atom name, std::string_view value) {
    OV_PROFILE_ZONE("script::style_prop_setter", Profiler::backend() ? name.c_str() : nullptr);
    const auto* path = std::ranges::find(kDirectPaths, name, &DirectPath::name);
    const bool direct = path != std::end(kDirectPaths);
    // An empty "css-text" is no removal of one property; it goes on to set_style and replaces the
    // whole attribute. For the rest, blanks remove: on "width" or the unlisted "margin" the
    // removal is reported, on "box-shadow" it is not, because its row stores silently.
    if (trimmed(value).empty() && name != atoms::kCssText)
        return remove_element_style(element, name, !direct || path->store != store_silently);
    if (!direct) return set_style_for_next_update(element, name, value);

    // Declared out here so that the scope opens before the store and closes after the write, when
    // the function returns. Setting "width" to "40px" opens a scope with that name, stores the
    // text, then has write_size parse it and mark the layout node. "display" opens none.
    std::optional<H5CssTransitionScope> transitions;
    if (path->restart == Restart::IfListed) transitions.emplace(element, name);
    if (path->restart == Restart::Always) transitions.emplace(element);
    path->store(element, name, value);
    // Most of these go straight to what the paint reads.
    element.note_paint_change();
    // A value that the store leaves out changes nothing that shows either.
    if (path->write && H5Style::accepts(name, value)) path->write(element, value);
}

}  // namespace orvane
