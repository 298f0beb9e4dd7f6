#include "core/script/ContextRecord.h"

#include "core/script/Wrapper.h"

namespace orvane::script {
namespace {

// Letting go runs destructors, which take other members off the lists and may even add some.
void release_native_holders(ContextRecord& record) {
    while (record.bindings || record.variables) {
        if (record.bindings) {
            const ObjectPtr binding(static_cast<ScriptBinding*>(record.bindings));
            binding->detach();
            // Whatever an override did, the binding must leave the list.
            binding->ScriptBinding::detach();
        } else {
            static_cast<ScriptVar*>(record.variables)->reset();
        }
    }
}

}  // namespace

JSContext* new_context(JSRuntime* runtime, ScriptState* owner) {
    static uint32_t last_serial = 0;

    Wrapper::define_engine_class(runtime);
    JSContext* ctx = JS_NewContext(runtime);
    auto* record = new (TrackedAllocation::Site{OV_SITE}) ContextRecord;
    record->serial = ++last_serial;
    record->owner = owner;
    record->name_atom = JS_NewAtom(ctx, kNameProperty);
    record->event_atom = JS_NewAtom(ctx, "event");
    JS_SetContextOpaque(ctx, record);
    return ctx;
}

void free_context(JSContext* ctx) {
    ContextRecord* record = &record_of(ctx);
    release_native_holders(*record);
    JS_FreeAtom(ctx, record->name_atom);
    JS_FreeAtom(ctx, record->event_atom);
    JS_SetContextOpaque(ctx, nullptr);
    delete record;
    JS_FreeContext(ctx);
}

}  // namespace orvane::script
