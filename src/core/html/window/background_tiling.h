// Where a background image lands in its box, and which part of the endlessly repeated image shows there.
#pragma once

#include <optional>

#include "core/html/document/paint_types.h"

namespace orvane {

struct BackgroundPlacement {
    Rect destination;  // Relative to the box's corner.
    Rect source;       // In image pixels; it reaches past the image where that repeats.
};

// Nothing when no part of the image shows, or when it or its tile is less than a pixel across.
std::optional<BackgroundPlacement> place_background_image(const BackgroundPaint& background);

}  // namespace orvane
