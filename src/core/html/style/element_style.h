// Reading and writing one property of an element's inline style, as `element.style` does. Native callers,
// such as the virtual-DOM renderer, use the same two functions.
#pragma once

#include <span>
#include <string_view>

#include "common/public/Atom.h"

namespace orvane {

class H5ElementTag;

struct StyleProperty {
    std::string_view script_name;  // "backgroundColor"
    Atom name;                     // "background-color"
};

// The properties that script can reach.
std::span<const StyleProperty> style_properties();

// The text of the inline declaration; empty without one. Most shorthands are kept only as their longhands.
// The view is good until the property is set again.
std::string_view get_element_style(const H5ElementTag& element, Atom name);

// Stores the declaration and makes it take effect. The properties that pages change every frame go straight
// into the computed style; the rest wait for the next update. Only "css-text" rewrites the style attribute.
// An empty value, or blanks, removes the element's own declaration of the property (of each longhand for a
// shorthand), so that the rules' value applies again.
void set_element_style(H5ElementTag& element, Atom name, std::string_view value);

}  // namespace orvane
