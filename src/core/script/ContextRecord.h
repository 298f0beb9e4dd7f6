// What the binding layer keeps for each script context. Private to this folder.
#pragma once

#include <cstdint>
#include <vector>

#include "core/script/ScriptVar.h"

namespace orvane::script {

class ScriptState;

struct ContextRecord : TrackedAllocation {
    // What a new wrapper of a class needs.
    struct DefinedClass {
        ScriptVar prototype;
        ScriptVar name;
        // Undefined for the global class.
        ScriptVar constructor;
    };

    // Everything native that holds a value of this context.
    ContextMember<ScriptBinding>* bindings = nullptr;
    ContextMember<ScriptVar>* variables = nullptr;

    uint32_t serial = 0;
    ScriptState* owner = nullptr;
    // By ClassInfo::index().
    std::vector<DefinedClass> classes;
    JSAtom name_atom = JS_ATOM_NULL;
    JSAtom event_atom = JS_ATOM_NULL;
    int error_reports_in_progress = 0;
};

// The property that tells script, and error messages, the class of a wrapper.
inline constexpr char kNameProperty[] = "__name";

inline ContextRecord& record_of(JSContext* ctx) {
    return *static_cast<ContextRecord*>(JS_GetContextOpaque(ctx));
}

// The `context` argument of log functions.
inline uint64_t log_source(JSContext* ctx) {
    return reinterpret_cast<uintptr_t>(ctx);
}

JSContext* new_context(JSRuntime* runtime, ScriptState* owner);
// Makes every binding and variable let go of its values first.
void free_context(JSContext* ctx);

}  // namespace orvane::script
