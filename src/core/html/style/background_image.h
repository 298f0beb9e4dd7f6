// Fetching the image of "background-image" or "border-image-source".
#pragma once

#include "common/public/km_object.h"

namespace orvane {

class H5CssImageSource;
class H5ElementTag;
class ImageHandler;

// Null when the value names no image. A gradient is fitted to the element's computed width and height.
ObjectPtr<ImageHandler> load_background_image(H5ElementTag& element, const H5CssImageSource& source);

}  // namespace orvane
