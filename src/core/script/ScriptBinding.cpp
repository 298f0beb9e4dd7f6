#include "core/script/ScriptBinding.h"

#include "core/script/ClassRegistrar.h"
#include "core/script/ContextRecord.h"
#include "core/script/Wrapper.h"

namespace orvane::script {
namespace {

bool holds_strongly(JSValueConst wrapper) {
    const NativeRecord* native = Wrapper::record(wrapper);
    return native && native->strong;
}

bool has_one_reference(JSValueConst object) {
    return static_cast<const JSRefCountHeader*>(JS_VALUE_GET_PTR(object))->ref_count == 1;
}

JSValue attached_wrapper(JSContext* ctx, ScriptBinding* object, Wrapper::Hold hold) {
    if (!object) return JS_NULL;
    if (const JSValue attached = object->get_js_value(ctx); is_object(attached)) return attached;
    const JSValue wrapper = Wrapper::create(ctx, *object, hold);
    if (is_object(wrapper)) object->attach_js_value(ctx, wrapper);
    return wrapper;
}

}  // namespace

ScriptBinding::~ScriptBinding() {
    ScriptBinding::detach();
}

bool ScriptBinding::release() {
    // Once the caller lets go, object and wrapper would hold only each other. Detaching comes first, so that
    // the caller's reference keeps the object alive until that is done. Most releases are of objects that
    // script has never seen, as while a page is built: they end at the first test that has no wrapper.
    if (ref_count() == 2 && has_js_value() && holds_strongly(wrapper_) && has_one_reference(wrapper_))
        detach();
    return ReferrenceObject::release();
}

JSValue ScriptBinding::get_js_value(JSContext* ctx) const {
    return ctx == context_ ? dup_value(ctx, wrapper_) : JS_UNDEFINED;
}

JSValue ScriptBinding::to_js_object(JSContext* ctx) {
    const JSValue attached = get_js_value(ctx);
    return is_object(attached) ? attached : Wrapper::create(ctx, *this, Wrapper::Hold::Weak);
}

void ScriptBinding::attach_js_value(JSContext* ctx, JSValueConst wrapper) {
    if (has_js_value()) return;
    wrapper_ = dup_value(ctx, wrapper);
    context_ = ctx;
    join_list(record_of(ctx).bindings);
}

void ScriptBinding::join_context(JSContext* ctx) {
    if (context_ || !ctx) return;
    context_ = ctx;
    join_list(record_of(ctx).bindings);
}

void ScriptBinding::detach() {
    leave_list();
    JSContext* ctx = std::exchange(context_, nullptr);
    // This may free the wrapper, and with it this object.
    if (ctx) free_value(ctx, std::exchange(wrapper_, JS_UNDEFINED));
}

void ScriptBinding::mark_as_member(JSRuntime* runtime, JS_MarkFunc* mark, int owner_references) {
    const bool wrapper_holds = holds_strongly(wrapper_);
    if (static_cast<int>(ref_count()) != owner_references + wrapper_holds) return;
    if (has_js_value() && JS_GetRuntime(context_) == runtime) JS_MarkValue(runtime, wrapper_, mark);
    // A strong wrapper reports the object's values itself.
    if (!wrapper_holds) gc_mark(runtime, mark);
}

JSValue wrap(JSContext* ctx, ScriptBinding* object) {
    return attached_wrapper(ctx, object, Wrapper::Hold::Strong);
}

JSValue wrap_weak(JSContext* ctx, ScriptBinding* object) {
    const ObjectPtr<ScriptBinding> alive(object);
    return attached_wrapper(ctx, object, Wrapper::Hold::Weak);
}

void bind_global_object(JSContext* ctx, ScriptBinding& object) {
    const ScriptVar global = ScriptVar::globalObject(ctx);
    ClassRegistrar::install_on_global(global, object.script_class());
    Wrapper::convert(ctx, global.value(), object, Wrapper::Hold::Weak);
    // Another page may have wrapped the object first; its own global object takes precedence.
    object.ScriptBinding::detach();
    object.attach_js_value(ctx, global.value());
}

void declare_class_alias(JSContext* ctx, const char* alias, const ClassInfo& info) {
    ClassRegistrar::declare_name(ctx, alias, info);
}

ScriptBinding* find_native(JSValueConst value, const ClassInfo* expected) {
    const NativeRecord* native = Wrapper::record(value);
    ScriptBinding* object = native ? native->object() : nullptr;
    return object && (!expected || object->script_class().derives_from(*expected)) ? object : nullptr;
}

ScriptBinding* get_native(JSContext* ctx, JSValueConst value, const ClassInfo& expected) {
    ScriptBinding* object = find_native(value, &expected);
    if (object || is_null(value)) return object;

    const ScriptVar name = ScriptVar::retain(ctx, value).getProperty(kNameProperty);
    if (name.isString()) {
        throw_error(ctx, "expect type %s, but got %s or null", expected.name(), name.toString().c_str());
    } else {
        throw_error(ctx, "expect type %s", expected.name());
    }
    return nullptr;
}

ScriptBinding* arg_to_native(JSContext* ctx, JSValueConst value, const ClassInfo* expected) {
    if (!is_object(value) && !is_null_or_undefined(value)) throw_error(ctx, "expect object");
    return find_native(value, expected);
}

}  // namespace orvane::script
