/*
 * Exposes gradients and text measurements to script, and collects a gradient's colour stops as
 * they are added.
 */
#include "core/html/canvas/CanvasGradient.h"

#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(CanvasGradient, script::ScriptBinding, "CanvasGradient") {
    members.method<[](CanvasGradient& gradient, double offset, std::string color) {
        gradient.add_color_stop(static_cast<float>(offset), std::move(color));
    }>("addColorStop");
}

OV_BIND_CLASS(TexMetr, script::ScriptBinding, "TexMetr") {
    members.accessor<&TexMetr::width>("width");
}

void CanvasGradient::add_color_stop(float offset, std::string color) {
    // Both vectors must grow together, because one index reads the offset and the colour of a
    // stop.
    stop_offsets_.push_back(offset);
    stop_colors_.push_back(std::move(color));
}

}  // namespace orvane
