// Small helpers over the script engine's C API: making, testing and converting values, properties and
// exceptions. A returned JSValue is a new reference; a JSValueConst parameter is borrowed, a JSValue
// parameter consumed. ScriptVar is the scope object that releases a value for you.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/compiler.h"
#include "quickjs.h"

namespace orvane::script {

// References

inline JSValue dup_value(JSContext* ctx, JSValueConst value) {
    return JS_DupValue(ctx, value);
}
inline void free_value(JSContext* ctx, JSValue value) {
    JS_FreeValue(ctx, value);
}

// Making values. Numbers become integers whenever 32 bits hold them exactly.

inline JSValue new_bool(JSContext* ctx, bool value) {
    return JS_NewBool(ctx, value);
}
inline JSValue new_int32(JSContext* ctx, int32_t value) {
    return JS_NewInt32(ctx, value);
}
inline JSValue new_int64(JSContext* ctx, int64_t value) {
    return JS_NewInt64(ctx, value);
}
JSValue new_number(JSContext* ctx, double value);
JSValue new_string(JSContext* ctx, std::string_view text);
inline JSValue new_object(JSContext* ctx) {
    return JS_NewObject(ctx);
}
inline JSValue new_array(JSContext* ctx) {
    return JS_NewArray(ctx);
}
JSValue new_array_buffer_copy(JSContext* ctx, const void* bytes, size_t size);
// The exception marker, with a SyntaxError pending, when the text is not JSON.
JSValue parse_json(JSContext* ctx, std::string_view text, const char* file_name = "<input>");

// Conversions. One that fails leaves its exception pending and gives zero or the empty text.

bool value_to_bool(JSContext* ctx, JSValueConst value);
int32_t value_to_int32(JSContext* ctx, JSValueConst value);
uint32_t value_to_uint32(JSContext* ctx, JSValueConst value);
int64_t value_to_int64(JSContext* ctx, JSValueConst value);
double value_to_double(JSContext* ctx, JSValueConst value);
std::string value_to_string(JSContext* ctx, JSValueConst value);

// A value's text, NUL-terminated, for the length of a scope. An ASCII string is not copied.
class ScopedText {
public:
    ScopedText(JSContext* ctx, JSValueConst value);
    ~ScopedText();
    ScopedText(const ScopedText&) = delete;
    ScopedText& operator=(const ScopedText&) = delete;

    bool converted() const { return text_ != nullptr; }
    const char* c_str() const { return text_ ? text_ : ""; }
    std::string_view view() const { return {c_str(), length_}; }
    operator std::string_view() const { return view(); }

private:
    JSContext* context_;
    size_t length_ = 0;
    const char* text_;
};

// Type tests

inline bool is_undefined(JSValueConst value) {
    return JS_IsUndefined(value);
}
inline bool is_null(JSValueConst value) {
    return JS_IsNull(value);
}
inline bool is_null_or_undefined(JSValueConst value) {
    return is_null(value) || is_undefined(value);
}
inline bool has_value(JSValueConst value) {
    return !is_null_or_undefined(value) && !JS_IsUninitialized(value);
}
inline bool is_bool(JSValueConst value) {
    return JS_IsBool(value);
}
inline bool is_number(JSValueConst value) {
    return JS_IsNumber(value);
}
inline bool is_bigint(JSValueConst value) {
    return JS_VALUE_GET_TAG(value) == JS_TAG_BIG_INT;
}
inline bool is_integer(JSValueConst value) {
    return JS_VALUE_GET_TAG(value) == JS_TAG_INT || is_bigint(value);
}
inline bool is_string(JSValueConst value) {
    return JS_IsString(value);
}
inline bool is_object(JSValueConst value) {
    return JS_IsObject(value);
}
inline bool is_exception(JSValueConst value) {
    return JS_IsException(value);
}
bool is_function(JSContext* ctx, JSValueConst value);
bool is_array(JSContext* ctx, JSValueConst value);
// An ArrayBuffer or a SharedArrayBuffer.
bool is_array_buffer(JSContext* ctx, JSValueConst value);
bool is_error(JSContext* ctx, JSValueConst value);
bool strict_equal(JSContext* ctx, JSValueConst a, JSValueConst b);

// Properties. A setter returns false when the object refused the value.

JSValue get_global_object(JSContext* ctx);
JSValue get_property(JSContext* ctx, JSValueConst object, const char* name);
JSValue get_property_index(JSContext* ctx, JSValueConst object, uint32_t index);
bool set_property(JSContext* ctx, JSValueConst object, const char* name, JSValue value);
bool set_property_index(JSContext* ctx, JSValueConst object, uint32_t index, JSValue value);
bool set_property_string(JSContext* ctx, JSValueConst object, const char* name, std::string_view text);
void set_global_property(JSContext* ctx, const char* name, JSValue value);
void set_prototype(JSContext* ctx, JSValueConst object, JSValueConst prototype);
// Makes stack traces show `name` as the file of a compiled function. Other values are left alone.
void set_function_source_name(JSContext* ctx, JSValueConst function, const char* name);
// 0 for a value that is not an array.
uint32_t get_array_length(JSContext* ctx, JSValueConst value);
// The bytes of an ArrayBuffer or of a typed array's view, valid until script runs again. For any other
// value data() is null and a TypeError is pending.
std::span<uint8_t> get_buffer_data(JSContext* ctx, JSValueConst value);

// Walks an object's own enumerable string-keyed properties:
//     for (PropertyEnum property(ctx, object); property.next();) use(property.name(), property.value());
// The caller keeps the object alive. A non-object has no properties and leaves a TypeError pending.
class PropertyEnum {
public:
    PropertyEnum(JSContext* ctx, JSValueConst object);
    ~PropertyEnum();
    PropertyEnum(const PropertyEnum&) = delete;
    PropertyEnum& operator=(const PropertyEnum&) = delete;

    // The object would not list its keys.
    bool failed() const { return names_ == nullptr; }
    // Moves to the next property and reads it; false at the end.
    bool next();
    JSAtom atom() const { return names_[visited_ - 1].atom; }
    std::string name() const;
    // Borrowed until the following next().
    JSValueConst value() const { return value_; }

private:
    JSContext* context_;
    JSValueConst object_;
    JSValue value_ = JS_UNDEFINED;
    JSPropertyEnum* names_ = nullptr;
    uint32_t count_ = 0;
    uint32_t visited_ = 0;
};

// Exceptions. Each throw leaves the exception pending and returns the exception marker.

OV_PRINTF(2, 3) JSValue throw_error(JSContext* ctx, const char* format, ...);
OV_PRINTF(2, 3) JSValue throw_type_error(JSContext* ctx, const char* format, ...);
JSValue throw_value(JSContext* ctx, JSValue value);
// An Error object with that message, not thrown.
JSValue new_error(JSContext* ctx, std::string_view message);
// Takes the pending exception out of the context; null when there is none.
JSValue get_exception(JSContext* ctx);
void clear_exception(JSContext* ctx);

void free_temp_strings();

}  // namespace orvane::script

namespace orvane {

// A copy of a text to hand to the host. It stays valid until the next tick of any script state.
const char* to_temp_cstring(std::string_view text);
const char* to_temp_cstring(JSContext* ctx, JSValueConst value);

}  // namespace orvane
