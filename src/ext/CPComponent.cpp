#include "ext/CPComponent.h"

#include "ext/CPRuntime.h"
#include "quickjs_ext.h"

namespace orvane {
namespace {

JSClassID instance_class = 0;

CPComponent* record_behind(JSValueConst instance) {
    return static_cast<CPComponent*>(JS_GetOpaque(instance, instance_class));
}

}  // namespace

void CPHookState::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) const {
    for (const ScriptVar* held : {&value, &args, &pendingArgs, &cleanup, &reducer, &nextValue}) {
        held->mark(runtime, mark);
    }
    if (pendingValue) pendingValue->mark(runtime, mark);
}

void CPComponent::define_class(JSContext* ctx) {
    const JSClassDef definition{.class_name = "CPCom", .finalizer = finalize, .gc_mark = gc_mark};
    JS_NewClass(JS_GetRuntime(ctx), JS_NewClassID(&instance_class), &definition);
}

CPComponent* CPComponent::of(const ScriptVar& instance) {
    return record_behind(instance.value());
}

CPComponent* CPComponent::attach(CPRuntime& runtime, const ScriptVar& instance) {
    if (CPComponent* existing = of(instance)) return existing;
    if (!JS_IsPlainObject(instance.value())) {
        runtime.fail("a component instance must be a plain object");
        return nullptr;
    }

    CPComponent* record = runtime.take<CPComponent>();
    record->runtime_ = &runtime;
    record->instance_ = instance.value();
    JS_SetObjectClassID(runtime.context(), instance.value(), instance_class);
    JS_SetOpaque(instance.value(), record);
    return record;
}

ScriptVar CPComponent::instance() const {
    return ScriptVar::retain(runtime_->context(), instance_);
}

void CPComponent::release_state_callbacks() {
    renderCallbacks.insert(renderCallbacks.end(), stateCallbacks.begin(), stateCallbacks.end());
    stateCallbacks.clear();
}

void CPComponent::reset() {
    hooks.pendingEffects.clear();
    hooks.list.clear();
    stateCallbacks.clear();
    renderCallbacks.clear();
    vnode = {};
    parentDom.reset();
    hasScuFromHooks = false;
    instance_ = JS_UNDEFINED;
}

void CPComponent::finalize(JSRuntime*, JSValue instance) {
    if (CPComponent* record = record_behind(instance)) record->runtime_->recycle(record);
}

void CPComponent::gc_mark(JSRuntime* runtime, JSValueConst instance, JS_MarkFunc* mark) {
    const CPComponent* record = record_behind(instance);
    if (!record) return;
    for (const ScriptVar& callback : record->stateCallbacks) callback.mark(runtime, mark);
    for (const ScriptVar& callback : record->renderCallbacks) callback.mark(runtime, mark);
    for (const auto& hook : record->hooks.list) hook->gc_mark(runtime, mark);
}

}  // namespace orvane
