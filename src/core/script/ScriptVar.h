// A script value owned by native code: for one scope, or for as long as a handler or callback is kept.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/script/ContextMember.h"
#include "core/script/conversions.h"

namespace orvane::script {

// A variable may outlive its context: when the context closes, the variable becomes empty (undefined, with
// no context). It must be moved by its constructors, so keep it in standard containers only.
class ScriptVar : public ContextMember<ScriptVar> {
public:
    ScriptVar() = default;
    // Numbers and booleans need no context.
    template <class T>
    requires std::is_arithmetic_v<T>
    explicit ScriptVar(T value) : value_(script::to_script(nullptr, value)) {}
    ScriptVar(const ScriptVar& other);
    // Takes over `other`'s place among the context's variables: no list head is looked up.
    OV_ALWAYS_INLINE ScriptVar(ScriptVar&& other) noexcept
        : value_(std::exchange(other.value_, JS_UNDEFINED)),
          context_(std::exchange(other.context_, nullptr)),
          report_errors_(other.report_errors_) {
        take_place_of(other);
    }
    OV_ALWAYS_INLINE ScriptVar& operator=(ScriptVar other) noexcept {
        // Releasing the old value can run finalisers, so it goes last: with `other`, after the assignment.
        if (context_ == other.context_) {
            std::swap(value_, other.value_);
        } else if (!context_) {
            // Without a context this holds no reference, and is in no list.
            value_ = std::exchange(other.value_, JS_UNDEFINED);
            context_ = std::exchange(other.context_, nullptr);
            take_place_of(other);
        } else {
            return assign_across(std::move(other));
        }
        report_errors_ = other.report_errors_;
        return *this;
    }
    OV_ALWAYS_INLINE ~ScriptVar() {
        if (context_) reset();
    }

    // Takes over the caller's reference.
    OV_ALWAYS_INLINE static ScriptVar adopt(JSContext* ctx, JSValue value) {
        ScriptVar variable;
        variable.hold(ctx, value);
        return variable;
    }
    // Takes a reference of its own.
    OV_ALWAYS_INLINE static ScriptVar retain(JSContext* ctx, JSValueConst value) {
        return adopt(ctx, dup_value(ctx, value));
    }
    // Converts any native value (conversions.h).
    template <class T>
    static ScriptVar from(JSContext* ctx, const T& value) {
        return adopt(ctx, script::to_script(ctx, value));
    }

    static ScriptVar globalObject(JSContext* ctx) { return adopt(ctx, get_global_object(ctx)); }
    static ScriptVar null(JSContext* ctx) { return adopt(ctx, JS_NULL); }
    static ScriptVar newObject(JSContext* ctx) { return adopt(ctx, new_object(ctx)); }
    static ScriptVar newArray(JSContext* ctx) { return adopt(ctx, new_array(ctx)); }
    static ScriptVar newMap(JSContext* ctx);
    static ScriptVar newString(JSContext* ctx, std::string_view text) { return from(ctx, text); }
    static ScriptVar newArrayBuffer(JSContext* ctx, const void* bytes, size_t size);
    static ScriptVar fromJSON(JSContext* ctx, std::string_view text);

    JSContext* context() const { return context_; }
    // Borrowed.
    JSValueConst value() const { return value_; }
    // A new reference. A value that lives in another context's heap reads as undefined.
    JSValue to_script(JSContext* ctx) const;
    // Hands the reference to the caller and leaves the variable empty.
    [[nodiscard]] OV_ALWAYS_INLINE JSValue take() {
        leave_list();
        context_ = nullptr;
        return std::exchange(value_, JS_UNDEFINED);
    }
    OV_ALWAYS_INLINE void reset() {
        JSContext* ctx = context_;
        if (!ctx) {
            value_ = JS_UNDEFINED;
            return;
        }
        free_value(ctx, take());
    }
    // For ScriptBinding::gc_mark().
    void mark(JSRuntime* runtime, JS_MarkFunc* mark) const;

    bool isUndefined() const { return is_undefined(value_); }
    bool isNull() const { return is_null(value_); }
    // Neither undefined nor null.
    bool isValid() const { return !is_null_or_undefined(value_); }
    bool isBool() const { return is_bool(value_); }
    bool isNumber() const { return is_number(value_); }
    bool isInteger() const { return is_integer(value_); }
    bool isBigInt() const { return is_bigint(value_); }
    bool isString() const { return is_string(value_); }
    bool isObject() const { return is_object(value_); }
    bool isException() const { return is_exception(value_); }
    bool isFunction() const { return context_ && is_function(context_, value_); }
    bool isArray() const { return context_ && is_array(context_, value_); }
    // Strict equality.
    bool operator==(const ScriptVar& other) const;

    bool toBool() const { return value_to_bool(context_, value_); }
    int32_t toInt32() const { return value_to_int32(context_, value_); }
    int64_t toInt64() const { return value_to_int64(context_, value_); }
    double toDouble() const { return value_to_double(context_, value_); }
    float toFloat() const { return static_cast<float>(toDouble()); }
    // Empty without a context.
    std::string toString() const;
    // Empty when the value cannot be serialised; no exception stays pending.
    std::string toJSON() const;

    // Reading from undefined or null gives an empty variable.
    ScriptVar getProperty(const char* name) const;
    ScriptVar getIndex(uint32_t index) const;
    template <class T>
    bool setProperty(const char* name, const T& value) const {
        return isObject() && set_property(context_, value_, name, script::to_script(context_, value));
    }

    // By default a call that throws is reported and gives an empty variable. With reporting off it gives the
    // exception marker, and the caller takes the pending exception.
    void setReportErrors(bool report) { report_errors_ = report; }

    // Calls the function with native arguments. A value that is no function is logged and not called.
    // The call may destroy this variable.
    template <class... Arguments>
    ScriptVar call(JSValueConst this_value, const Arguments&... arguments) const {
        if (!check_callable()) return {};
        std::array<JSValue, sizeof...(Arguments)> values{script::to_script(context_, arguments)...};
        return docall(this_value, static_cast<int>(values.size()), values.data());
    }
    ScriptVar call() const { return call(JS_UNDEFINED); }

    // Both consume the arguments. Undefined and null give an unthrown Error, "Function is invalid".
    ScriptVar docall(JSValueConst this_value, int count, JSValue* arguments) const;
    ScriptVar doConstructor(int count, JSValue* arguments) const;

private:
    void hold(JSContext* ctx, JSValue value);
    ScriptVar& assign_across(ScriptVar&& other) noexcept;
    bool check_callable() const;
    // Constructs when `this_value` is null.
    ScriptVar invoke(const JSValue* this_value, int count, JSValue* arguments) const;

    JSValue value_ = JS_UNDEFINED;
    JSContext* context_ = nullptr;
    bool report_errors_ = true;
};

}  // namespace orvane::script
