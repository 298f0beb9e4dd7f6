#include "core/script/ScriptVar.h"

#include "common/public/Profiler.h"
#include "common/public/activity.h"
#include "common/public/log.h"
#include "core/script/ContextRecord.h"
#include "core/script/evaluation.h"
#include "quickjs_ext.h"

namespace orvane::script {

ScriptVar::ScriptVar(const ScriptVar& other) : ContextMember(), report_errors_(other.report_errors_) {
    hold(other.context_, dup_value(other.context_, other.value_));
}

// From a variable of another context, or of none.
ScriptVar& ScriptVar::assign_across(ScriptVar&& other) noexcept {
    const ScriptVar previous(std::move(*this));
    JSContext* ctx = other.context_;
    hold(ctx, other.take());
    report_errors_ = other.report_errors_;
    return *this;
}

ScriptVar ScriptVar::newMap(JSContext* ctx) {
    return adopt(ctx, JS_NewMap(ctx));
}

ScriptVar ScriptVar::newArrayBuffer(JSContext* ctx, const void* bytes, size_t size) {
    return adopt(ctx, new_array_buffer_copy(ctx, bytes, size));
}

ScriptVar ScriptVar::fromJSON(JSContext* ctx, std::string_view text) {
    return adopt(ctx, parse_json(ctx, text));
}

void ScriptVar::hold(JSContext* ctx, JSValue value) {
    value_ = value;
    context_ = ctx;
    if (ctx) join_list(record_of(ctx).variables);
}

JSValue ScriptVar::to_script(JSContext* ctx) const {
    const bool foreign = JS_VALUE_HAS_REF_COUNT(value_) && ctx != context_;
    return foreign ? JS_UNDEFINED : dup_value(ctx, value_);
}

void ScriptVar::mark(JSRuntime* runtime, JS_MarkFunc* mark) const {
    if (context_ && JS_GetRuntime(context_) == runtime) JS_MarkValue(runtime, value_, mark);
}

bool ScriptVar::operator==(const ScriptVar& other) const {
    if (context_ && other.context_ && context_ != other.context_) return false;
    return strict_equal(context_ ? context_ : other.context_, value_, other.value_);
}

std::string ScriptVar::toString() const {
    return context_ ? value_to_string(context_, value_) : std::string();
}

std::string ScriptVar::toJSON() const {
    if (!context_) return {};
    const ScriptVar json = adopt(context_, JS_JSONStringify(context_, value_, JS_UNDEFINED, JS_UNDEFINED));
    if (json.isException()) clear_exception(json.context_);
    return json.isString() ? json.toString() : std::string();
}

ScriptVar ScriptVar::getProperty(const char* name) const {
    JSContext* ctx = context_;
    return ctx && isValid() && !isException() ? adopt(ctx, get_property(ctx, value_, name)) : ScriptVar();
}

ScriptVar ScriptVar::getIndex(uint32_t index) const {
    JSContext* ctx = context_;
    return ctx && isValid() && !isException() ? adopt(ctx, get_property_index(ctx, value_, index))
                                              : ScriptVar();
}

bool ScriptVar::check_callable() const {
    if (isFunction()) return true;
    log::print(log_source(context_), ELogChannel::Engine, ELogLevel::Error,
               "ScriptVar is not a function, can't be called");
    return false;
}

ScriptVar ScriptVar::docall(JSValueConst this_value, int count, JSValue* arguments) const {
    OV_PROFILE_ZONE("script::ScriptVar::docall", "js call");
    return invoke(&this_value, count, arguments);
}

ScriptVar ScriptVar::doConstructor(int count, JSValue* arguments) const {
    OV_PROFILE_ZONE("script::ScriptVar::doConstructor", "js call");
    return invoke(nullptr, count, arguments);
}

ScriptVar ScriptVar::invoke(const JSValue* this_value, int count, JSValue* arguments) const {
    JSContext* ctx = context_;
    if (!ctx) return {};
    // The function may overwrite or destroy the variable that holds it.
    const ScriptVar function = *this;

    JSValue result;
    if (function.isValid()) {
        activity::note();
        Profiler::enterScript();
        result = this_value ? JS_Call(ctx, function.value_, *this_value, count, arguments)
                            : JS_CallConstructor(ctx, function.value_, count, arguments);
        Profiler::leaveScript();
    } else {
        result = new_error(ctx, "Function is invalid");
    }
    for (const JSValue argument : std::span(arguments, count)) free_value(ctx, argument);

    if (!is_exception(result) || !function.report_errors_) return adopt(ctx, result);
    report_exception(ctx, get_exception(ctx));
    return {};
}

}  // namespace orvane::script
