/*
 * Parses transform lists, composes them into one matrix for a given box, and blends two such
 * matrices. Parsing needs no box: each step keeps a matrix and, apart from it, a translation in
 * lengths, and compose turns percentages into pixels. Blending splits both matrices into scale,
 * rotation and remainder, mixes the parts and multiplies them together again. Composed and blended
 * results both pass through finite_or_none.
 */
#include "core/html/css/H5CssTransform.h"

#include <algorithm>
#include <cmath>

#include "common/public/number_util.h"
#include "common/public/string_util.h"
#include "core/html/css/background_values.h"
#include "core/html/css/css_text.h"
#include "core/html/css/css_values.h"

namespace orvane {
namespace {

using TransformStep = H5CssTransformList::Step;
using TransformArguments = const css_text::Tokens&;

float to_degrees(float radians) {
    return radians / kCssPi * 180;
}

float to_radians(float degrees) {
    return degrees / 180 * kCssPi;
}

Matrix2D rotation_by(float radians) {
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

// The offsets stay lengths instead of going into the matrix, because a percentage has no value
// until the box is known.
TransformStep translate_step(std::string_view x, std::string_view y) {
    return {{}, H5CssLength::fromString(x), H5CssLength::fromString(y)};
}

TransformStep rotate_step(std::string_view text) {
    const float angle = H5CssAngle::from_string(text).value;
    Matrix2D matrix = rotation_by(angle);
    // The turns are what decomposing the matrix will not find again, so the two add up to the angle.
    const float visible_angle = std::atan2(matrix.b, matrix.a);
    // For 450 degrees the matrix shows 90, which leaves 1 turn. For 270 degrees it shows -90,
    // which also leaves 1 turn, as -90 + 360 = 270. Rounding removes the small error of the
    // trigonometry.
    matrix.turns = truncate_to_int(std::round((angle - visible_angle) / (2 * kCssPi)));
    return {matrix};
}

TransformStep scale_step(std::string_view x, std::string_view y) {
    return {Matrix2D::scaling(parse_float_or_percent(x), parse_float_or_percent(y))};
}

TransformStep skew_step(std::string_view x, std::string_view y) {
    const auto slope = [](std::string_view text) {
        return std::tan(to_radians(to_degrees(H5CssAngle::from_string(text).value)));
    };
    // The entries are crossed on purpose: the y angle sets b, which shifts y along x, and the x
    // angle sets c, which shifts x along y.
    return {{1, slope(y), slope(x), 1, 0, 0}};
}

TransformStep matrix_step(TransformArguments arguments) {
    const auto entry = [&](size_t index) { return parse_float_or_percent(arguments[index]); };
    return {{entry(0), entry(1), entry(2), entry(3), entry(4), entry(5)}};
}

std::string_view second_or(TransformArguments arguments, std::string_view fallback) {
    return arguments.size() > 1 ? arguments[1] : fallback;
}

// make_step indexes its arguments without a check, so min_arguments must cover each index it reads
// unconditionally.
struct TransformFunction {
    std::string_view name;
    size_t min_arguments;
    TransformStep (*make_step)(TransformArguments);
};

// An item is the first function whose name occurs anywhere in it, so rotateZ() is rotate().
constexpr TransformFunction kTransformFunctions[] = {
    {"translateX", 1, [](TransformArguments a) { return translate_step(a[0], "0"); }},
    {"translateY", 1, [](TransformArguments a) { return translate_step("0", a[0]); }},
    {"translate", 1, [](TransformArguments a) { return translate_step(a[0], second_or(a, "0")); }},
    {"rotate", 1, [](TransformArguments a) { return rotate_step(a[0]); }},
    {"scaleX", 1, [](TransformArguments a) { return scale_step(a[0], "1"); }},
    {"scaleY", 1, [](TransformArguments a) { return scale_step("1", a[0]); }},
    {"scale", 1, [](TransformArguments a) { return scale_step(a[0], second_or(a, a[0])); }},
    {"skewX", 1, [](TransformArguments a) { return skew_step(a[0], "0"); }},
    {"skewY", 1, [](TransformArguments a) { return skew_step("0", a[0]); }},
    {"skew", 1, [](TransformArguments a) { return skew_step(a[0], second_or(a, "0")); }},
    {"matrix", 6, matrix_step},
};

bool is_finite(const Matrix2D& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

// A matrix that overflowed, or that came from a number that is none ("nan", "inf"), would reach the host's
// draw records as NaN: such a transform shows as none.
H5CssTransform finite_or_none(const Matrix2D& matrix) {
    return is_finite(matrix) ? H5CssTransform(matrix) : H5CssTransform();
}

std::optional<TransformStep> parse_transform_step(std::string_view item) {
    if (contains(item, "none")) return std::nullopt;
    // The order of the table matters here: "scaleX(2)" also contains "scale", so the names with an
    // axis have to come before the plain ones.
    for (const TransformFunction& function : kTransformFunctions) {
        if (!contains(item, function.name)) continue;
        const css_text::Tokens arguments = css_text::function_arguments(item);
        // An item with too few arguments is dropped like an unknown one.
        if (arguments.size() < function.min_arguments) break;
        return function.make_step(arguments);
    }
    return std::nullopt;
}

// A matrix as remainder * rotation * scale, the form in which CSS blends transforms.
struct DecomposedTransform {
    Point scale;
    float degrees = 0;   // with the whole turns
    Matrix2D remainder;  // skew and translation

    explicit DecomposedTransform(Matrix2D m)
        : scale{std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)} {
        // A negative determinant means that the matrix mirrors. The square roots have lost that
        // sign, so it is given to one axis: a = -1, d = 1 makes the x scale negative, and a = 1, d
        // = -1 the y scale.
        if (m.determinant() < 0) (m.d > m.a ? scale.x : scale.y) *= -1;
        // A scale of 0 means that both entries are 0 already, and dividing would make them NaN.
        if (scale.x != 0) {
            m.a /= scale.x;
            m.b /= scale.x;
        }
        if (scale.y != 0) {
            m.c /= scale.y;
            m.d /= scale.y;
        }
        degrees = to_degrees(std::atan2(m.b, m.a));
        // Takes the rotation out of the matrix, so that remainder * rotation restores it.
        if (degrees != 0) m.multiply(rotation_by(to_radians(-degrees)));
        // Added only after the visible rotation was removed. A rotation by 360 degrees has the
        // entries of no rotation at all, and only this term lets a blend from 0 pass through 90 at
        // a quarter of the way.
        degrees += 360 * static_cast<float>(m.turns);
        remainder = m;
    }
};

}  // namespace

// Items that cannot be read are skipped and the others still apply, so the result may be an empty
// list.
H5CssTransformList H5CssTransformList::from_string(std::string_view text) {
    H5CssTransformList list;
    for (std::string_view item : css_text::split_functions(text, css_text::kListSeparators)) {
        if (const std::optional<Step> step = parse_transform_step(item)) {
            list.steps_.push_back(*step);
            list.has_percentages_ |= step->x.is_percent() || step->y.is_percent();
            // H5CssLength::resolve returns the bare number for these units, so 2em would count as
            // 2 pixels if it were not converted before the list is resolved.
            const auto needs_conversion = [](const H5CssLength& length) {
                return !length.is_keyword && !length.is_percent() && length.unit != CssUnit::Px &&
                       length.unit != CssUnit::None;
            };
            list.has_units_to_convert_ |= needs_conversion(step->x) || needs_conversion(step->y);
        }
    }
    return list;
}

H5CssTransform H5CssTransformList::resolve(Size box) const {
    return compose(steps_, box);
}

// Steps are multiplied in text order, and the order matters: a translation after a rotation moves
// along the turned axes. No steps leave the initial matrix as it is.
H5CssTransform H5CssTransformList::compose(const std::vector<Step>& steps, Size box) {
    Matrix2D result;
    for (const Step& step : steps) {
        Matrix2D matrix = step.matrix;
        // Horizontal percentages refer to the width and vertical ones to the height:
        // translate(50%, 10%) in a box of 200 by 100 adds 100 and 10.
        matrix.tx += step.x.resolve(box.width);
        matrix.ty += step.y.resolve(box.height);
        result.multiply(matrix);
    }
    return finite_or_none(result);
}

H5CssTransform H5CssTransform::parse(Size box, std::string_view text) {
    return H5CssTransformList::from_string(text).resolve(box);
}

H5CssTransform H5CssTransform::interpolate(const H5CssTransform& from, const H5CssTransform& to, float t) {
    DecomposedTransform start(from.matrix_);
    const DecomposedTransform end(to.matrix_);
    // Mirrored on different axes: turn from one to the other instead of collapsing through a scale of 0.
    if ((start.scale.x < 0 && end.scale.y < 0) || (start.scale.y < 0 && end.scale.x < 0)) {
        // Negating both scales equals a half turn, so the start still describes the same matrix.
        // From scale (-1, 1) to (1, -1), the start becomes (1, -1) at -180 degrees, and only the
        // angle is left to blend.
        start.scale = {-start.scale.x, -start.scale.y};
        start.degrees += start.degrees < 0 ? 180.0f : -180.0f;
    }

    const auto mix = [t](float a, float b) { return a + (b - a) * t; };
    const Matrix2D& p = start.remainder;
    const Matrix2D& q = end.remainder;
    const Matrix2D remainder{mix(p.a, q.a), mix(p.b, q.b),   mix(p.c, q.c),
                             mix(p.d, q.d), mix(p.tx, q.tx), mix(p.ty, q.ty)};
    // The factors must stand in the order in which DecomposedTransform took them apart; any other
    // order would not give `from` back at t = 0.
    return finite_or_none(
        remainder * rotation_by(to_radians(mix(start.degrees, end.degrees))) *
        Matrix2D::scaling(mix(start.scale.x, end.scale.x), mix(start.scale.y, end.scale.y)));
}

H5CssTransformOrigin H5CssTransformOrigin::from_string(std::string_view text) {
    const css_text::Tokens parts = css_text::split_quoted(text, " \t\n");
    // Empty text means the centre of the box. Other text is read by the rules of a background
    // position.
    if (parts.empty()) return {H5CssLength::percent(50), H5CssLength::percent(50)};
    const H5CssBackgroundPosition position = H5CssBackgroundPosition::from_tokens(parts);
    return {position.x, position.y};
}

}  // namespace orvane
