// The script's value objects of the 2D context: a gradient for fillStyle, which writes itself into the
// command stream, and the result of measureText.
#pragma once

#include <string>
#include <vector>

#include "core/script/ScriptBinding.h"

namespace orvane {

class CanvasGradient final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(CanvasGradient);

    enum class Kind : uint32_t { Linear, Radial, Conic };

    // Linear: (x0, y0) to (x1, y1); radial: the circles (x0, y0, r0) and (x1, y1, r1); conic: the centre
    // (x0, y0) and the start angle r0.
    struct Geometry {
        float x0 = 0, y0 = 0, r0 = 0, x1 = 0, y1 = 0, r1 = 0;
    };

    CanvasGradient(Kind kind, const Geometry& geometry) : kind_(kind), geometry_(geometry) {}

    Kind kind() const { return kind_; }
    const Geometry& geometry() const { return geometry_; }
    // Stops keep the order in which they were added; offsets are not checked and colours not parsed yet.
    void add_color_stop(float offset, std::string color);
    size_t stop_count() const { return stop_offsets_.size(); }
    float stop_offset(size_t index) const { return stop_offsets_[index]; }
    const std::string& stop_color(size_t index) const { return stop_colors_[index]; }
    bool is_valid() const { return !stop_offsets_.empty() && stop_offsets_.size() == stop_colors_.size(); }

private:
    Kind kind_;
    Geometry geometry_;
    std::vector<float> stop_offsets_;
    std::vector<std::string> stop_colors_;
};

class TexMetr final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(TexMetr);

    explicit TexMetr(float width) : width_(width) {}
    float width() const { return width_; }

private:
    float width_ = 0;
};

}  // namespace orvane
