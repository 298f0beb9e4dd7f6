// The native half of a component instance. The instance owns it: hold the instance to keep it alive.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ext/CPVNode.h"

namespace orvane {

// What one hook call keeps between renders.
struct CPHookState {
    // A memo's result, a reducer's [state, dispatch], an effect's function, an id, or "has subscribed".
    ScriptVar value;
    ScriptVar args;
    // Those of the running render; they count once its vnode closes.
    std::optional<ScriptVar> pendingValue;
    ScriptVar pendingArgs;
    ScriptVar cleanup;

    bool holdsState = false;  // an initialised useState or useReducer
    ScriptVar reducer;
    ScriptVar nextValue;  // the pair that a dispatch left for the next render

    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) const;
};

struct CPHooks {
    // In call order. It only grows, and a state never moves.
    std::vector<std::unique_ptr<CPHookState>> list;
    std::vector<CPHookState*> pendingEffects;
};

class CPComponent : public Pooled {
public:
    static void define_class(JSContext* ctx);
    // Null for a value that has no record.
    static CPComponent* of(const ScriptVar& instance);
    // The instance's record, made if need be. Only a plain object can have one: any other value gives null
    // and fails the native call.
    static CPComponent* attach(CPRuntime& runtime, const ScriptVar& instance);

    ScriptVar instance() const;
    // The callbacks of setState become due at the next commit.
    void release_state_callbacks();
    void reset();

    // Null once the instance is unmounted.
    PoolWeakPtr<CPVNode> vnode;
    WeakPtr<H5ElementTag> parentDom;
    std::vector<ScriptVar> stateCallbacks;
    std::vector<ScriptVar> renderCallbacks;
    CPHooks hooks;
    bool hasScuFromHooks = false;

private:
    static void finalize(JSRuntime* runtime, JSValue instance);
    static void gc_mark(JSRuntime* runtime, JSValueConst instance, JS_MarkFunc* mark);

    CPRuntime* runtime_ = nullptr;
    JSValue instance_ = JS_UNDEFINED;  // borrowed
    [[no_unique_address]] InstanceCounter<"CPComponent"> counter_;
};

}  // namespace orvane
