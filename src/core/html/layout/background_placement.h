// Where, and how large, a background image is drawn in its box.
#pragma once

#include "core/html/style/H5CSSStyles.h"

namespace orvane {

// Fills in how the image is tiled over `paint.box`. An image whose `natural` size is not known yet gets no
// tile, and so is not drawn.
void place_background_image(const H5CssBackground& background, Size natural, BackgroundPaint& paint);

}  // namespace orvane
