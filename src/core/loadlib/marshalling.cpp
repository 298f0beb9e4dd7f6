/*
 * Converts script values to the tagged values of extension libraries and back. On the way in,
 * convert_arguments() follows the types a library function declares, while convert_untyped() picks
 * a type from the value itself, for rest arguments and delegate results; both end in store_as().
 * On the way out, to_script_value() converts a single value, and TransOvLibPramsToScriptValues()
 * builds an argument list from it. Failures on the way in become script errors or a false result,
 * whereas on the way out they are logged and the script sees null.
 */
#include "core/loadlib/marshalling.h"

#include <algorithm>
#include <span>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/loadlib/OvLibCustomValue.h"

namespace orvane::loadlib {
namespace {

// An object that wraps no custom value gives null, so a plain object passed for a custom parameter
// reaches the library as a null pointer.
void* GetCustomPointer(JSValueConst value) {
    const auto* wrapper = script::find_native<script::OvLibCustomValue>(value);
    return wrapper ? wrapper->custom() : nullptr;
}

template <class T>
T number_from_script(JSContext* ctx, JSValueConst value) {
    if constexpr (std::is_same_v<T, bool>) {
        return script::value_to_bool(ctx, value);
    } else if constexpr (std::is_integral_v<T>) {
        int64_t whole = 0;
        // This form of the conversion accepts BigInt too. Fractions are cut off, and the cast
        // below keeps only the low bits: 4294967297 becomes 1 in a 32-bit type.
        JS_ToInt64Ext(ctx, &whole, value);
        return static_cast<T>(whole);
    } else {
        return static_cast<T>(script::value_to_double(ctx, value));
    }
}

// The value must be of a kind that fits the type.
void store_as(JSContext* ctx, JSValueConst value, int32_t type, OvLibValue& converted) {
    if (type == LIB_TYPE_STRING) {
        // Libraries are promised UTF-8, and script text need not be.
        std::string storage;
        // The temporary text lives until the end of this statement, which is long enough because
        // the value takes a copy.
        LibValueSet(converted, replace_lone_surrogates(script::ScopedText(ctx, value).c_str(), storage));
    } else if (type == LIB_TYPE_ARRAY_BUFFER) {
        const std::span<uint8_t> bytes = script::get_buffer_data(ctx, value);
        if (!bytes.data()) script::clear_exception(ctx);  // A detached buffer counts as empty.
        LibValueSet(converted, bytes.data(), bytes.size());
    } else if (type == LIB_TYPE_CUSTOM) {
        LibValueCopy(converted, {LIB_TYPE_CUSTOM, GetCustomPointer(value)});
    } else {
        // The visitor receives a zero of the C++ type that belongs to `type`; only its type
        // matters, as it selects the conversion.
        km_loadlib::visit_numeric(
            type, [&](auto zero) { LibValueSet(converted, number_from_script<decltype(zero)>(ctx, value)); });
    }
}

// What a parameter of this type takes, when `value` is something else; otherwise null.
const char* unmet_expectation(JSContext* ctx, JSValueConst value, int32_t type) {
    // The default case stands for the numeric types. It can do so because convert_argument() has
    // already dealt with lists and refused types out of range.
    switch (type) {
        case LIB_TYPE_BOOL: return script::is_bool(value) ? nullptr : "bool";
        case LIB_TYPE_STRING: return script::is_string(value) ? nullptr : "string";
        case LIB_TYPE_ARRAY_BUFFER: return script::is_array_buffer(ctx, value) ? nullptr : "ArrayBuffer";
        case LIB_TYPE_CUSTOM: return script::is_object(value) ? nullptr : "object";
        default: return script::is_number(value) ? nullptr : "number";
    }
}

// The order matters: whole numbers are numbers too, and buffers are objects too, so the narrower
// test comes first. Thus 3 becomes an INT64 and 2.5 a DOUBLE, while null and undefined have no
// type.
OvLibValueType natural_type(JSContext* ctx, JSValueConst value) {
    if (script::is_bool(value)) return LIB_TYPE_BOOL;
    if (script::is_integer(value)) return LIB_TYPE_INT64;
    if (script::is_number(value)) return LIB_TYPE_DOUBLE;
    if (script::is_string(value)) return LIB_TYPE_STRING;
    if (script::is_array_buffer(ctx, value)) return LIB_TYPE_ARRAY_BUFFER;
    return script::is_object(value) ? LIB_TYPE_CUSTOM : LIB_TYPE_NONE;
}

// Returns false so that a caller can throw and fail in one statement.
bool refuse_argument(JSContext* ctx, const char* function, int index, const std::string& complaint) {
    script::throw_error(ctx, "function:%s  param:%d %s", function, index, complaint.c_str());
    return false;
}

// Packs the arguments from `first` onwards into one list value. For a function declared as string
// and list that is called with "a", 1, 2, `first` is 1 and the list holds 1 and 2. With no extra
// arguments the list is empty, not missing.
bool convert_rest(const script::CallStack& frame, const char* function, int first, OvLibValue& converted) {
    OvLibParams empty{};
    // Copying an empty list gives `converted` a list of its own, which is then filled in place. If
    // an element is refused midway, the elements already converted still hang from `converted` and
    // are released with it.
    LibValueCopy(converted, {LIB_TYPE_ARRAY, &empty});
    OvLibParams& rest = *static_cast<OvLibParams*>(converted.p_data);
    const int count = std::max(frame.count() - first, 0);
    rest = {count, LibValueArrayNew(count)};
    for (int index = 0; index < count; ++index) {
        if (convert_untyped(frame.context(), frame.arg(first + index), rest.p_values[index])) continue;
        return refuse_argument(frame.context(), function, index, "unknown type");
    }
    return true;
}

bool convert_argument(const script::CallStack& frame, const char* function, int index, int32_t type,
                      OvLibValue& converted) {
    JSContext* ctx = frame.context();
    if (type == LIB_TYPE_ARRAY) return convert_rest(frame, function, index, converted);
    if (type < LIB_TYPE_BOOL || type > LIB_TYPE_ARRAY) {
        return refuse_argument(ctx, function, index, string_format("unknow type:%d", type));
    }
    if (const char* expected = unmet_expectation(ctx, frame.arg(index), type)) {
        return refuse_argument(ctx, function, index, string_format("expect %s", expected));
    }
    store_as(ctx, frame.arg(index), type, converted);
    return true;
}

bool has_bytes(const OvLibValue& value) {
    return value.p_data && value.un_size > 0;
}

JSValue TransOvLibPramsToScriptValue(JSContext* ctx, const OvLibParams& list, int index,
                                     std::string_view lib_name) {
    const OvLibValue& value = list.p_values[index];
    // An empty buffer is logged here and then turned into null by to_script_value(), not into an
    // ArrayBuffer of length 0.
    if (value.un_type == LIB_TYPE_ARRAY_BUFFER && !has_bytes(value)) {
        log::error("TransOvLibPramsToScriptValue error array un_index:%d ", index);
    }
    if (const std::optional<JSValue> converted = to_script_value(ctx, value, lib_name)) return *converted;
    log::error("TransOvLibPramsToScriptValue unknown type:%d un_index:%d ", value.un_type, index);
    return JS_NULL;
}

}  // namespace

bool convert_arguments(const script::CallStack& frame, const OvLibFunDesc& function, OvLibParams& arguments) {
    // A negative count would turn into a huge span size, so it is taken as zero.
    const int declared = std::max(function.n_param_count, 0);
    const std::span types(function.p_param_types, declared);
    // The position of the first list parameter, or `declared` if there is none. With string,
    // string, list it is 2, and calls with two or more arguments are accepted; without the list
    // the count has to match exactly.
    const auto fixed = static_cast<int>(std::ranges::find(types, LIB_TYPE_ARRAY) - types.begin());
    const bool has_rest = fixed < declared;
    if (has_rest ? frame.count() < fixed : frame.count() != fixed) {
        script::throw_error(frame.context(), "function:%s expect %sparam number %d ,bug got %d",
                            function.str_name, has_rest ? "at lest " : "", fixed, frame.count());
        return false;
    }

    // The array is handed over before it is filled, so a failure partway leaves the caller
    // something it can clear.
    arguments = {declared, LibValueArrayNew(declared)};
    for (int index = 0; index < declared; ++index) {
        if (!convert_argument(frame, function.str_name, index, types[index], arguments.p_values[index]))
            return false;
    }
    return true;
}

bool convert_untyped(JSContext* ctx, JSValueConst value, OvLibValue& converted) {
    const OvLibValueType type = natural_type(ctx, value);
    if (type != LIB_TYPE_NONE) store_as(ctx, value, type, converted);
    return type != LIB_TYPE_NONE;
}

std::optional<JSValue> to_script_value(JSContext* ctx, const OvLibValue& value, std::string_view lib_name) {
    switch (value.un_type) {
        case LIB_TYPE_NONE: return JS_NULL;
        case LIB_TYPE_STRING: return script::new_string(ctx, view_of(static_cast<const char*>(value.p_data)));
        case LIB_TYPE_ARRAY_BUFFER:
            return has_bytes(value) ? script::new_array_buffer_copy(ctx, value.p_data, value.un_size)
                                    : JS_NULL;
        case LIB_TYPE_CUSTOM:
            return script::wrap(ctx, make_object<script::OvLibCustomValue>(value.p_data, lib_name).get());
        default:
            std::optional<JSValue> number;
            // For a type that is not numeric the visitor is not called, so `number` stays empty
            // and the caller learns that the type is unknown.
            km_loadlib::visit_numeric(value.un_type, [&](auto zero) {
                number = script::to_script(ctx, LibValueGet<decltype(zero)>(value));
            });
            return number;
    }
}

// A list holding 1, [2, 3], 4 gives the four arguments 1, 2, 3, 4, and an empty inner list adds
// none. A null `list` gives no arguments.
std::vector<script::ScriptVar> TransOvLibPramsToScriptValues(JSContext* ctx, const OvLibParams* list,
                                                             std::string_view lib_name) {
    std::vector<script::ScriptVar> arguments;
    const auto append = [&](const OvLibParams& from, int index) {
        arguments.push_back(
            script::ScriptVar::adopt(ctx, TransOvLibPramsToScriptValue(ctx, from, index, lib_name)));
    };
    for (int index = 0; list && index < list->n_count; ++index) {
        const OvLibValue& value = list->p_values[index];
        // A list value without data is not spread but goes through append(), which logs it and
        // adds a null. The same happens to a list inside an inner list.
        if (value.un_type == LIB_TYPE_ARRAY && value.p_data) {
            const auto& nested = *static_cast<const OvLibParams*>(value.p_data);
            for (int inner = 0; inner < nested.n_count; ++inner) append(nested, inner);
        } else {
            append(*list, index);
        }
    }
    return arguments;
}

}  // namespace orvane::loadlib
