// What a paint hands down the tree. An element gives its children a changed copy.
#pragma once

#include "core/html/css/css_values.h"
#include "core/html/document/paint_types.h"

namespace orvane {

class H5Document;
class H5DocumentContainer;

// Fixed elements are put off in the main pass and painted on top of everything in the second.
enum class PaintPass : uint8_t { Main, Fixed };

struct PaintContext {
    H5Document& document;
    H5DocumentContainer& container;
    PaintTarget target = 0;
    Rect clip_rect;  // The window's visible area; it is never narrowed.
    PaintPass pass = PaintPass::Main;
    bool paint_all = false;                                 // Inside a "noclip" element nothing is culled.
    H5CssVisibility visibility = H5CssVisibility::Visible;  // What "inherit" means here.
    float opacity = 1;                                      // The product of the ancestors' opacities.
    bool repeats = false;  // Subtrees that nothing changed take their records from the last frame.

    // The context for the content of an element that has this opacity.
    PaintContext faded_by(float own_opacity) const {
        PaintContext inner = *this;
        inner.opacity *= own_opacity;
        return inner;
    }
};

}  // namespace orvane
