// Computed values as text, for getComputedStyle and the developer tools.
#include "common/public/string_util.h"
#include "core/html/css/keywords.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane {
namespace {

// A row pairs a property name with a plain function pointer that turns its source into text.
// Having no captured state, rows can sit in constexpr tables. get_computed_style_text scans a
// table from the top and stops at the first equal name, so a second row for the same name would
// not be reached.
template <typename Source>
struct ComputedTextRow {
    Atom name;
    std::string (*text)(const Source&);
};

// Six decimals whatever the value: 0.5 gives "0.500000" and 1 gives "1.000000".
std::string computed_number_text(float value) {
    return string_format("%f", value);
}

// The alpha is rounded to 0 or 1.
std::string computed_color_text(WebColor color) {
    // An alpha of 127 is 0.498 and prints as 0, while 128 is 0.502 and prints as 1.
    return string_format("rgba(%d,%d,%d,%.0f)", color.red, color.green, color.blue, color.alpha / 255.0);
}

// The getter and its argument are template parameters, so each pair becomes a function of its own
// that fits the pointer in a row.
template <auto Getter, auto Which>
std::string layout_pixels(const H5CssLayout& layout) {
    return string_format("%fpx", (layout.*Getter)(Which));
}

template <auto Getter>
std::string layout_number(const H5CssLayout& layout) {
    return computed_number_text((layout.*Getter)());
}

template <auto Getter>
std::string layout_text(const H5CssLayout& layout) {
    return std::string((layout.*Getter)());
}

using LayoutEdge = H5CssLayout::Edge;
using LayoutAxis = H5CssLayout::Axis;

// These rows need a layout node and report what it holds, not the declared length. A name listed
// here does not fall back to its declaration: without a node the answer is empty.
constexpr ComputedTextRow<H5CssLayout> kLayoutTextRows[] = {
    {atoms::kLeft, layout_pixels<&H5CssLayout::layout_position, LayoutEdge::Left>},
    {atoms::kTop, layout_pixels<&H5CssLayout::layout_position, LayoutEdge::Top>},
    {atoms::kRight, layout_pixels<&H5CssLayout::layout_position, LayoutEdge::Right>},
    {atoms::kBottom, layout_pixels<&H5CssLayout::layout_position, LayoutEdge::Bottom>},
    {atoms::kWidth, layout_pixels<&H5CssLayout::layout_size, LayoutAxis::Width>},
    {atoms::kHeight, layout_pixels<&H5CssLayout::layout_size, LayoutAxis::Height>},
    {atoms::kMinWidth, layout_pixels<&H5CssLayout::min_size, LayoutAxis::Width>},
    {atoms::kMinHeight, layout_pixels<&H5CssLayout::min_size, LayoutAxis::Height>},
    {atoms::kMaxWidth, layout_pixels<&H5CssLayout::max_size, LayoutAxis::Width>},
    {atoms::kMaxHeight, layout_pixels<&H5CssLayout::max_size, LayoutAxis::Height>},
    {atoms::kMargin, layout_text<&H5CssLayout::edges_text>},
    {atoms::kMarginLeft, layout_pixels<&H5CssLayout::margin, LayoutEdge::Left>},
    {atoms::kMarginTop, layout_pixels<&H5CssLayout::margin, LayoutEdge::Top>},
    {atoms::kMarginRight, layout_pixels<&H5CssLayout::margin, LayoutEdge::Right>},
    {atoms::kMarginBottom, layout_pixels<&H5CssLayout::margin, LayoutEdge::Bottom>},
    {atoms::kPaddingLeft, layout_pixels<&H5CssLayout::padding, LayoutEdge::Left>},
    {atoms::kPaddingTop, layout_pixels<&H5CssLayout::padding, LayoutEdge::Top>},
    {atoms::kPaddingRight, layout_pixels<&H5CssLayout::padding, LayoutEdge::Right>},
    {atoms::kPaddingBottom, layout_pixels<&H5CssLayout::padding, LayoutEdge::Bottom>},
    {atoms::kPosition, layout_text<&H5CssLayout::position_type_text>},
    {atoms::kFlexGrow, layout_number<&H5CssLayout::flex_grow>},
    {atoms::kFlexShrink, layout_number<&H5CssLayout::flex_shrink>},
    {atoms::kFlexWrap, layout_text<&H5CssLayout::flex_wrap_text>},
    {atoms::kAlignItems, layout_text<&H5CssLayout::align_items_text>},
    {atoms::kAlignContent, layout_text<&H5CssLayout::align_content_text>},
    {atoms::kAlignSelf, layout_text<&H5CssLayout::align_self_text>},
    {atoms::kJustifyContent, layout_text<&H5CssLayout::justify_content_text>},
};

// Passing false makes get_visibility look up the parents, so a child that says nothing under a
// collapsed parent reports "collapse".
std::string computed_visibility_text(const H5ElementTag& element) {
    const H5CssVisibility visibility = element.get_visibility(false);
    if (visibility == H5CssVisibility::Visible) return "visible";
    return visibility == H5CssVisibility::Collapse ? "collapse" : "hidden";
}

// The background record is made on demand by read_background. An element without one gives an
// empty text, not a transparent colour.
std::string computed_background_color_text(const H5ElementTag& element) {
    const H5CssBackground* background = element.get_styles().background();
    return background ? computed_color_text(background->color) : std::string();
}

// Read from the style record and the font, so these answer for an element without a layout node
// too. The lambdas capture nothing, which lets each convert to the row's function pointer.
constexpr ComputedTextRow<H5ElementTag> kElementTextRows[] = {
    {atoms::kVisibility, computed_visibility_text},
    {atoms::kBackgroundColor, computed_background_color_text},
    {atoms::kDisplay,
     [](auto& element) { return std::string(keyword_name(kDisplayKeywords, element.get_display())); }},
    {atoms::kOpacity, [](auto& element) { return computed_number_text(element.get_styles().opacity); }},
    {atoms::kColor, [](auto& element) { return computed_color_text(element.get_styles().color); }},
    {atoms::kFontSize, [](auto& element) { return std::to_string(element.get_font_size()) + "px"; }},
    {atoms::kFontStyle,
     [](auto& element) { return std::string(element.get_font()->italic ? "italic" : "normal"); }},
    {atoms::kFontWeight, [](auto& element) { return std::to_string(element.get_font()->weight); }},
};

}  // namespace

std::string H5ElementTag::get_computed_style_text(std::string_view name) {
    // Outside the document nothing is laid out, and nothing cascades.
    const ObjectPtr<H5Document> document = get_document();
    const H5Element* root = document ? document->get_root() : nullptr;
    // The root is let through by identity, and other elements must lie below it.
    if (!root || (this != root && !is_descendant_of(root))) return {};
    // Holds this element until the return: should the update drop the last other reference, the
    // lookups after it would read a dead object.
    const ObjectPtr<H5ElementTag> self(this);
    // Has to run before any lookup, or the rows would report styles and layout from before the
    // latest changes.
    document->update_body(0, true);

    // Both tables and the declared style are keyed by atom, so a name without one cannot be found
    // in any of them.
    const Atom property = Atom::find(name);
    if (!property) return {};
    for (const auto& row : kLayoutTextRows) {
        if (row.name == property) return get_layout() ? row.text(*get_layout()) : std::string();
    }
    for (const auto& row : kElementTextRows) {
        if (row.name == property) return row.text(*this);
    }
    // For a property in neither table the declaration answers with its own value, and an
    // undeclared one gives an empty text.
    const H5PropertyValue* declaration = declared_style_.find(property);
    return declaration ? declaration->value() : std::string();
}

// Covers the inline declarations alone, and brings nothing up to date first.
std::string H5ElementTag::get_inline_style_text() const {
    return get_inline_style().to_text();
}

}  // namespace orvane
