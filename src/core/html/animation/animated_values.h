// How each animatable value type is read from a keyframe, blended and compared. A type that has
// `from_string`, `interpolate` and equality needs nothing here.
#pragma once

#include <cmath>
#include <type_traits>

#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {

template <typename T>
T read_keyframe_value(const H5PropertyValue& declaration, [[maybe_unused]] H5ElementTag& element) {
    if constexpr (std::is_arithmetic_v<T>) {
        const T number = declaration.as<H5CssNumber<T>>().value;
        return std::isfinite(number) ? number : T{};
    } else if constexpr (std::is_same_v<T, H5CssLength>) {
        return declaration.as_length();
    } else if constexpr (std::is_same_v<T, H5CssTransform>) {
        const auto& functions = declaration.as<H5CssTransformList>();
        Size box;
        if (functions.has_percentages()) element.get_box_size(box);
        return functions.resolve(box, H5CssStyleReader(element));
    } else {
        return declaration.as<T>();
    }
}

template <typename T>
T blend_values(const T& from, const T& to, float t) {
    if constexpr (std::is_arithmetic_v<T>) {
        return H5CssNumber<T>::interpolate({from}, {to}, t).value;
    } else {
        return T::interpolate(from, to, t);
    }
}

template <typename T>
bool is_same_value(const T& a, const T& b) {
    return a == b;
}

// A lone length has changed only when its number has; a keyword counts as 0.
inline bool is_same_value(const H5CssLength& a, const H5CssLength& b) {
    return a.value == b.value;
}

}  // namespace orvane
