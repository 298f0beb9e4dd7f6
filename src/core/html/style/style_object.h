// The script object behind `element.style`.
#pragma once

#include "quickjs.h"

namespace orvane {

class H5ElementTag;

// A new object on every call. It holds the element weakly: once that is gone, reads give "" and writes do
// nothing.
JSValue new_style_object(JSContext* ctx, H5ElementTag& element);

}  // namespace orvane
