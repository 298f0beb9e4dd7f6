// The values of `transform` and `transform-origin`.
#pragma once

#include <string_view>
#include <vector>

#include "common/public/geometry.h"
#include "core/html/css/H5CssLength.h"

namespace orvane {

// A transform as one matrix. The default is the identity.
class H5CssTransform {
public:
    constexpr H5CssTransform() = default;
    constexpr explicit H5CssTransform(const Matrix2D& matrix) : matrix_(matrix) {}

    // Percentages in translations refer to `box`, the size of the element.
    static H5CssTransform parse(Size box, std::string_view text);

    // Blends the decomposed matrices. Angles count their whole turns and never take the shorter way round.
    static H5CssTransform interpolate(const H5CssTransform& from, const H5CssTransform& to, float t);

    constexpr const Matrix2D& matrix() const { return matrix_; }

    friend constexpr bool operator==(const H5CssTransform& a, const H5CssTransform& b) {
        return a.matrix_.nearly_equals(b.matrix_);
    }

private:
    Matrix2D matrix_;
};

// A parsed transform that does not yet depend on an element, so that elements can share it.
class H5CssTransformList {
public:
    // Unknown functions, and functions with too few arguments, are skipped.
    static H5CssTransformList from_string(std::string_view text);

    // Whether resolve() reads its box.
    bool has_percentages() const { return has_percentages_; }
    H5CssTransform resolve(Size box) const;

    // `lengths.normalise()` turns a translation in a unit such as em into pixels for the element, as its
    // other lengths are turned; percentages still refer to `box`.
    template <typename Lengths>
    H5CssTransform resolve(Size box, const Lengths& lengths) const {
        if (!has_units_to_convert_) return resolve(box);
        std::vector<Step> steps = steps_;
        for (Step& step : steps) {
            step.x = lengths.normalise(step.x);
            step.y = lengths.normalise(step.y);
        }
        return compose(steps, box);
    }

    // One function of the list: its matrix, moved by lengths that may need the box.
    struct Step {
        Matrix2D matrix;
        H5CssLength x = {};
        H5CssLength y = {};
    };

private:
    static H5CssTransform compose(const std::vector<Step>& steps, Size box);

    std::vector<Step> steps_;
    bool has_percentages_ = false;
    bool has_units_to_convert_ = false;  // a translation in a unit other than px or %
};

struct H5CssTransformOrigin {
    // Half a percent, until the first style pass reads the element's text.
    H5CssLength x = H5CssLength::percent(0.5f);
    H5CssLength y = H5CssLength::percent(0.5f);

    // Read as a background position, keywords on either axis, except that a missing part is 50%.
    static H5CssTransformOrigin from_string(std::string_view text);

    static constexpr H5CssTransformOrigin interpolate(const H5CssTransformOrigin& from,
                                                      const H5CssTransformOrigin& to, float t) {
        return {H5CssLength::interpolate(from.x, to.x, t), H5CssLength::interpolate(from.y, to.y, t)};
    }

    constexpr Point resolve(Size box) const { return {x.resolve(box.width), y.resolve(box.height)}; }

    friend constexpr bool operator==(const H5CssTransformOrigin&, const H5CssTransformOrigin&) = default;
};

}  // namespace orvane
