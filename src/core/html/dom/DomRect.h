// The rectangle that script gets from getBoundingClientRect, in window pixels.
#pragma once

#include "common/public/geometry.h"
#include "core/script/ScriptBinding.h"

namespace orvane {

class H5Element;

class DomRect final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(DomRect);

    // The element's bounding box as of the last layout; all zero without an element.
    static ObjectPtr<DomRect> create(H5Element* element);

    const Rect& rect() const { return rect_; }
    void set_rect(const Rect& rect) { rect_ = rect; }

private:
    Rect rect_;
};

}  // namespace orvane
