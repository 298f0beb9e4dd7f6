#include "core/script/Wrapper.h"

#include "core/script/ClassRegistrar.h"
#include "core/script/ContextRecord.h"
#include "quickjs_ext.h"

namespace orvane::script {

JSClassID Wrapper::engine_class() {
    static const JSClassID id = [] {
        JSClassID fresh = 0;
        return JS_NewClassID(&fresh);
    }();
    return id;
}

void Wrapper::define_engine_class(JSRuntime* runtime) {
    const JSClassDef definition{.class_name = "NativeObject", .finalizer = finalize, .gc_mark = gc_mark};
    JS_NewClass(runtime, engine_class(), &definition);
}

JSValue Wrapper::create(JSContext* ctx, ScriptBinding& object, Hold hold) {
    // Making the wrapper may start a collection, which must not take the object.
    const ObjectPtr<ScriptBinding> alive(&object);
    const ScriptVar& prototype = ClassRegistrar::prototype_of(ctx, object.script_class());
    const JSValue wrapper = JS_NewObjectProtoClass(ctx, prototype.value(), engine_class());
    if (!is_exception(wrapper)) fill(ctx, wrapper, object, hold);
    return wrapper;
}

void Wrapper::convert(JSContext* ctx, JSValueConst plain, ScriptBinding& object, Hold hold) {
    JS_SetObjectClassID(ctx, plain, engine_class());
    fill(ctx, plain, object, hold);
}

void Wrapper::fill(JSContext* ctx, JSValueConst wrapper, ScriptBinding& object, Hold hold) {
    auto* native = new (TrackedAllocation::Site{OV_SITE}) NativeRecord;
    if (hold == Hold::Strong) {
        native->strong = &object;
    } else {
        native->weak = &object;
    }
    JS_SetOpaque(wrapper, native);

    const ContextRecord& context = record_of(ctx);
    const ScriptVar& name = context.classes[object.script_class().index()].name;
    JS_DefinePropertyValue(ctx, wrapper, context.name_atom, name.to_script(ctx), JS_PROP_C_W_E);
}

NativeRecord* Wrapper::record(JSValueConst value) {
    return static_cast<NativeRecord*>(JS_GetOpaque(value, engine_class()));
}

// An object can have further wrappers: in other contexts, or left over from before a detach. Only the
// attached one speaks for it.
ScriptBinding* Wrapper::owned_and_attached(JSValueConst wrapper) {
    const NativeRecord* native = record(wrapper);
    ScriptBinding* object = native ? native->strong.get() : nullptr;
    const bool attached =
        object && object->has_js_value() && JS_VALUE_GET_PTR(object->wrapper_) == JS_VALUE_GET_PTR(wrapper);
    return attached ? object : nullptr;
}

void Wrapper::finalize(JSRuntime* runtime, JSValue wrapper) {
    if (ScriptBinding* object = owned_and_attached(wrapper)) object->detach();
    delete record(wrapper);
}

// The object's values count as edges from its wrapper. The object's reference to the wrapper is such an edge
// only when the wrapper is the sole holder; otherwise it is an edge from the object's owner
// (mark_as_member), or it stays unreported and makes the wrapper a root.
void Wrapper::gc_mark(JSRuntime* runtime, JSValueConst wrapper, JS_MarkFunc* mark) {
    ScriptBinding* object = owned_and_attached(wrapper);
    if (!object) return;
    if (object->ref_count() == 1) {
        JS_MarkValue(runtime, wrapper, mark);
    } else if (object->is_in_use()) {
        return;
    }
    object->gc_mark(runtime, mark);
}

}  // namespace orvane::script
