#include "core/script/value.h"

#include <cmath>
#include <cstdarg>
#include <forward_list>
#include <limits>
#include <utility>

#include "common/public/string_util.h"
#include "quickjs_ext.h"

namespace orvane::script {
namespace {

std::forward_list<std::string> temp_strings;

template <class T>
T convert_number(JSContext* ctx, JSValueConst value, int (*convert)(JSContext*, T*, JSValueConst)) {
    T number{};
    return convert(ctx, &number, value) == 0 ? number : T{};
}

}  // namespace

JSValue new_number(JSContext* ctx, double value) {
    using Limits = std::numeric_limits<int32_t>;
    const bool fits = value >= Limits::min() && value <= Limits::max();
    const bool is_negative_zero = value == 0 && std::signbit(value);
    if (fits && !is_negative_zero && static_cast<int32_t>(value) == value) {
        return new_int32(ctx, static_cast<int32_t>(value));
    }
    return __JS_NewFloat64(ctx, value);
}

JSValue new_string(JSContext* ctx, std::string_view text) {
    return JS_NewStringLen(ctx, text.empty() ? "" : text.data(), text.size());
}

JSValue new_array_buffer_copy(JSContext* ctx, const void* bytes, size_t size) {
    return JS_NewArrayBufferCopy(ctx, static_cast<const uint8_t*>(bytes), size);
}

JSValue parse_json(JSContext* ctx, std::string_view text, const char* file_name) {
    // The parser relies on a terminating NUL.
    const std::string terminated(text);
    return JS_ParseJSON(ctx, terminated.c_str(), terminated.size(), file_name);
}

bool value_to_bool(JSContext* ctx, JSValueConst value) {
    return JS_ToBool(ctx, value) != 0;
}

int32_t value_to_int32(JSContext* ctx, JSValueConst value) {
    return convert_number(ctx, value, JS_ToInt32);
}

uint32_t value_to_uint32(JSContext* ctx, JSValueConst value) {
    return static_cast<uint32_t>(value_to_int32(ctx, value));
}

int64_t value_to_int64(JSContext* ctx, JSValueConst value) {
    return convert_number(ctx, value, JS_ToInt64);
}

double value_to_double(JSContext* ctx, JSValueConst value) {
    return convert_number(ctx, value, JS_ToFloat64);
}

std::string value_to_string(JSContext* ctx, JSValueConst value) {
    return std::string(ScopedText(ctx, value).view());
}

ScopedText::ScopedText(JSContext* ctx, JSValueConst value)
    : context_(ctx), text_(JS_ToCStringLen(ctx, &length_, value)) {}

ScopedText::~ScopedText() {
    JS_FreeCString(context_, text_);
}

bool is_function(JSContext* ctx, JSValueConst value) {
    return JS_IsFunction(ctx, value);
}

bool is_array(JSContext* ctx, JSValueConst value) {
    return JS_IsArray(ctx, value) > 0;
}

bool is_array_buffer(JSContext* ctx, JSValueConst value) {
    return JS_IsAnyArrayBuffer(ctx, value);
}

bool is_error(JSContext* ctx, JSValueConst value) {
    return JS_IsError(ctx, value);
}

bool strict_equal(JSContext* ctx, JSValueConst a, JSValueConst b) {
    return JS_StrictEq(ctx, a, b);
}

JSValue get_global_object(JSContext* ctx) {
    return JS_GetGlobalObject(ctx);
}

JSValue get_property(JSContext* ctx, JSValueConst object, const char* name) {
    return JS_GetPropertyStr(ctx, object, name);
}

JSValue get_property_index(JSContext* ctx, JSValueConst object, uint32_t index) {
    return JS_GetPropertyUint32(ctx, object, index);
}

bool set_property(JSContext* ctx, JSValueConst object, const char* name, JSValue value) {
    return JS_SetPropertyStr(ctx, object, name, value) > 0;
}

bool set_property_index(JSContext* ctx, JSValueConst object, uint32_t index, JSValue value) {
    return JS_SetPropertyUint32(ctx, object, index, value) > 0;
}

bool set_property_string(JSContext* ctx, JSValueConst object, const char* name, std::string_view text) {
    return set_property(ctx, object, name, new_string(ctx, text));
}

void set_global_property(JSContext* ctx, const char* name, JSValue value) {
    const JSValue global = get_global_object(ctx);
    set_property(ctx, global, name, value);
    free_value(ctx, global);
}

void set_prototype(JSContext* ctx, JSValueConst object, JSValueConst prototype) {
    JS_SetPrototype(ctx, object, prototype);
}

void set_function_source_name(JSContext* ctx, JSValueConst function, const char* name) {
    JS_SetBytecodeFileName(ctx, function, name);
}

uint32_t get_array_length(JSContext* ctx, JSValueConst value) {
    if (!is_array(ctx, value)) return 0;
    const JSValue length = get_property(ctx, value, "length");
    const uint32_t count = value_to_uint32(ctx, length);
    free_value(ctx, length);
    return count;
}

std::span<uint8_t> get_buffer_data(JSContext* ctx, JSValueConst value) {
    size_t size = 0;
    if (is_array_buffer(ctx, value)) {
        uint8_t* bytes = JS_GetArrayBuffer(ctx, &size, value);
        return {bytes, size};
    }

    size_t view_offset = 0;
    size_t view_size = 0;
    const JSValue buffer = JS_GetTypedArrayBuffer(ctx, value, &view_offset, &view_size, nullptr);
    if (is_exception(buffer)) return {};
    uint8_t* bytes = JS_GetArrayBuffer(ctx, &size, buffer);
    free_value(ctx, buffer);
    return bytes ? std::span(bytes + view_offset, view_size) : std::span<uint8_t>();
}

PropertyEnum::PropertyEnum(JSContext* ctx, JSValueConst object) : context_(ctx), object_(object) {
    JS_GetOwnPropertyNames(ctx, &names_, &count_, object, JS_GPN_STRING_MASK | JS_GPN_ENUM_ONLY);
}

PropertyEnum::~PropertyEnum() {
    free_value(context_, value_);
    for (const JSPropertyEnum& entry : std::span(names_, count_)) JS_FreeAtom(context_, entry.atom);
    js_free(context_, names_);
}

bool PropertyEnum::next() {
    if (visited_ == count_) return false;
    ++visited_;
    free_value(context_, std::exchange(value_, JS_GetProperty(context_, object_, atom())));
    return !is_exception(value_);
}

std::string PropertyEnum::name() const {
    const JSValue name = JS_AtomToString(context_, atom());
    std::string text = value_to_string(context_, name);
    free_value(context_, name);
    return text;
}

JSValue new_error(JSContext* ctx, std::string_view message) {
    const JSValue error = JS_NewError(ctx);
    JS_DefinePropertyValueStr(ctx, error, "message", new_string(ctx, message),
                              JS_PROP_WRITABLE | JS_PROP_CONFIGURABLE);
    return error;
}

JSValue throw_error(JSContext* ctx, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const std::string message = string_vformat(format, arguments);
    va_end(arguments);
    return throw_value(ctx, new_error(ctx, message));
}

JSValue throw_type_error(JSContext* ctx, const char* format, ...) {
    va_list values;
    va_start(values, format);
    const JSValue marker = JS_ThrowTypeError(ctx, "%s", string_vformat(format, values).c_str());
    va_end(values);
    return marker;
}

JSValue throw_value(JSContext* ctx, JSValue value) {
    return JS_Throw(ctx, value);
}

JSValue get_exception(JSContext* ctx) {
    return JS_GetException(ctx);
}

void clear_exception(JSContext* ctx) {
    free_value(ctx, get_exception(ctx));
}

void free_temp_strings() {
    temp_strings.clear();
}

}  // namespace orvane::script

namespace orvane {

const char* to_temp_cstring(std::string_view text) {
    return script::temp_strings.emplace_front(text).c_str();
}

const char* to_temp_cstring(JSContext* ctx, JSValueConst value) {
    return to_temp_cstring(script::ScopedText(ctx, value).view());
}

}  // namespace orvane
