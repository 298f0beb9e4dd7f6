// Typed conversions between native and script values.
//
//   native                                 script
//   bool, integers, enums, floats          boolean, number
//   string_view, std::string               string
//   const char*                            string; a null pointer is undefined
//   std::optional<T>                       T; nothing is undefined
//   std::vector<T> (to script: any range)  array; a value that is no array is the empty vector
//   T*, ObjectPtr<T> for a ScriptBinding   its wrapper; none, or an object of another class, is null
//   WeakPtr<T> (to script only)            its wrapper, made weak when there is none yet
//   ScriptVar                              any value, functions included
//   JSValue                                any value: consumed by to_script(), borrowed from from_script()
//
// Any other type joins in with a member `JSValue to_script(JSContext*) const`.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/script/ScriptBinding.h"
#include "core/script/value.h"

namespace orvane::script {

class ScriptVar;

namespace detail {

template <class T, template <class...> class Template>
inline constexpr bool kIsInstanceOf = false;
template <template <class...> class Template, class... Arguments>
inline constexpr bool kIsInstanceOf<Template<Arguments...>, Template> = true;

template <class Pointer>
using Pointee = std::remove_cvref_t<decltype(*std::declval<Pointer&>())>;

}  // namespace detail

// Returns a new reference.
template <class T>
JSValue to_script(JSContext* ctx, const T& value) {
    if constexpr (std::is_same_v<T, JSValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return new_bool(ctx, value);
    } else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, uint64_t>) {
        return new_number(ctx, static_cast<double>(value));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return new_int64(ctx, static_cast<int64_t>(value));
    } else if constexpr (std::is_null_pointer_v<T>) {
        return JS_NULL;
    } else if constexpr (std::is_same_v<T, const char*>) {
        return value ? new_string(ctx, value) : JS_UNDEFINED;
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return new_string(ctx, value);
    } else if constexpr (std::is_pointer_v<T>) {
        return wrap(ctx, value);
    } else if constexpr (detail::kIsInstanceOf<T, ObjectPtr>) {
        return wrap(ctx, value.get());
    } else if constexpr (detail::kIsInstanceOf<T, WeakPtr>) {
        return wrap_weak(ctx, value.get());
    } else if constexpr (detail::kIsInstanceOf<T, std::optional>) {
        return value ? to_script(ctx, *value) : JS_UNDEFINED;
    } else if constexpr (requires { value.to_script(ctx); }) {
        return value.to_script(ctx);
    } else {
        // Defined, not assigned: a setter on Array.prototype must not run in the middle of the walk.
        const JSValue array = new_array(ctx);
        uint32_t index = 0;
        for (const auto& item : value) {
            JS_DefinePropertyValueUint32(ctx, array, index++, to_script(ctx, item), JS_PROP_C_W_E);
        }
        return array;
    }
}

// A conversion that fails leaves its exception pending and gives the type's empty value.
template <class T>
T from_script(JSContext* ctx, JSValueConst value) {
    if constexpr (std::is_same_v<T, JSValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, ScriptVar>) {
        return T::retain(ctx, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return value_to_bool(ctx, value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<T>(value_to_double(ctx, value));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == sizeof(int64_t)) {
        return static_cast<T>(value_to_int64(ctx, value));
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<T>(value_to_int32(ctx, value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value_to_string(ctx, value);
    } else if constexpr (std::is_pointer_v<T> || detail::kIsInstanceOf<T, ObjectPtr>) {
        return T(arg_to_native<detail::Pointee<T>>(ctx, value));
    } else if constexpr (detail::kIsInstanceOf<T, std::optional>) {
        if (is_undefined(value)) return std::nullopt;
        return from_script<typename T::value_type>(ctx, value);
    } else {
        static_assert(detail::kIsInstanceOf<T, std::vector>, "no conversion from script to this type");
        T items;
        for (uint32_t index = 0, length = get_array_length(ctx, value); index < length; ++index) {
            const JSValue item = get_property_index(ctx, value, index);
            if (is_exception(item)) break;
            items.push_back(from_script<typename T::value_type>(ctx, item));
            free_value(ctx, item);
        }
        return items;
    }
}

}  // namespace orvane::script
