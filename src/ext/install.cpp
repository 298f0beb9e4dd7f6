/*
 * Sets up the renderer for one page. It first creates the page's CPRuntime, then registers the
 * native classes, the native module and a few globals, and last evaluates the embedded script
 * module, which needs the rest in place. The native functions are listed in two tables, one for
 * module exports and one for globals, and each is wrapped by cpShim to become callable from
 * script.
 */
#include "ext/install.h"

#include "common/public/log.h"
#include "embedded/rirerir.mjs.h"
#include "ext/context.h"
#include "ext/elements.h"
#include "ext/hooks.h"
#include "ext/memo.h"
#include "ext/render.h"
#include "platform/clock.h"

namespace orvane {
namespace {

ScriptVar cpGetHPCounter(CPRuntime&, const CPCall&) {
    return ScriptVar(get_clock_ticks());
}

// Dividing the difference of two cpGetHPCounter readings by this gives seconds.
ScriptVar cpGetHPFrequency(CPRuntime&, const CPCall&) {
    return ScriptVar(kClockTicksPerSecond);
}

// Despite its name, "totalTime" is the average, in seconds; NaN before the first re-render.
ScriptVar cpGetRenderComponentCost(CPRuntime& runtime, const CPCall&) {
    // For example, 3 seconds' worth of ticks over 60 renders is reported as 0.05.
    const float seconds = static_cast<float>(runtime.renderTicks) / static_cast<float>(kClockTicksPerSecond);
    ScriptVar cost = runtime.new_object();
    runtime.set(cost, CPName::TotalTime, seconds / static_cast<float>(runtime.renderCount));
    runtime.set(cost, CPName::TotalCount, runtime.renderCount);
    return cost;
}

struct NamedNative {
    const char* name;
    JSCFunction* function;
};

// The script name is the worker's C++ name turned into a string, so renaming a worker also renames
// what scripts import or call.
#define CP_NATIVE(worker)          \
    NamedNative {                  \
#worker, &cpShim < worker> \
    }

constexpr NamedNative kModuleExports[] = {
    CP_NATIVE(cpCreateElement), CP_NATIVE(cpCreateContext), CP_NATIVE(cpToChildArray),
    CP_NATIVE(cpCloneElement),  CP_NATIVE(cpRender),        CP_NATIVE(cpUseId),
    CP_NATIVE(cpUseMemo),       CP_NATIVE(cpUseRef),        CP_NATIVE(cpUseCallback),
    CP_NATIVE(cpUseEffect),     CP_NATIVE(cpUseReducer),    CP_NATIVE(cpUseState),
    CP_NATIVE(cpUseContext),    CP_NATIVE(cpSetState),      CP_NATIVE(cpForceUpdate),
    CP_NATIVE(cpFragment),      CP_NATIVE(cpComponentInit), CP_NATIVE(cpMemo),
};

constexpr NamedNative kRendererGlobals[] = {
    CP_NATIVE(cpFlush),
    CP_NATIVE(cpGetRenderComponentCost),
    CP_NATIVE(cpGetHPCounter),
    CP_NATIVE(cpGetHPFrequency),
};

#undef CP_NATIVE

// QuickJS calls this when the module is instantiated, not when it is created. It can only set
// exports that JS_AddModuleExport has declared, so both loops go over the same table.
int init_native_module(JSContext* ctx, JSModuleDef* module) {
    for (const auto& [name, function] : kModuleExports) {
        JS_SetModuleExport(ctx, module, name, JS_NewCFunction(ctx, function, name, 1));
    }
    return 0;
}

void cpRegisterInterface(JSContext* ctx) {
    CPVNode::define_class(ctx);
    CPComponent::define_class(ctx);

    JSModuleDef* module = JS_NewCModule(ctx, "__rirerir", init_native_module);
    for (const NamedNative& native : kModuleExports) JS_AddModuleExport(ctx, module, native.name);
    for (const auto& [name, function] : kRendererGlobals) {
        script::set_global_property(ctx, name, JS_NewCFunction(ctx, function, "[c function]", 0));
    }
}

}  // namespace

void cpInstall(script::ScriptState& state) {
    // Written with new because std::make_unique can't pass the allocation site on to operator new.
    state.renderer_state =
        std::unique_ptr<CPRuntime>(new (TrackedAllocation::Site{OV_SITE}) CPRuntime(state));
    cpRegisterInterface(state.context());
    // A failed load is only logged; cpInstall still returns normally.
    if (state.eval(kRendererModule, "rirerir").isException()) log::error("rirerir load failed!\n");
}

}  // namespace orvane
