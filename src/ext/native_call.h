// The one shim through which script reaches every native function of the renderer.
#pragma once

#include "core/script/CallStack.h"
#include "ext/CPRuntime.h"

namespace orvane {

class CPCall : public script::CallStack {
public:
    CPCall(JSContext* ctx, JSValueConst self, int count, JSValueConst* arguments, const JSValue* bound)
        : CallStack(ctx, self, count, arguments), bound_(bound) {}

    ScriptVar self() const { return ScriptVar::retain(context(), this_value()); }
    // A value that was given to cpBindFunction.
    ScriptVar bound(int index) const { return ScriptVar::retain(context(), bound_[index]); }

private:
    const JSValue* bound_;
};

// Fails by keeping an error aside in the runtime; the shim throws it to the caller.
using CPWorker = ScriptVar(CPRuntime& runtime, const CPCall& call);

JSValue cpRunWorker(CPWorker* worker, const CPCall& call);

template <CPWorker* Worker>
JSValue cpShim(JSContext* ctx, JSValueConst self, int count, JSValueConst* arguments) {
    return cpRunWorker(Worker, CPCall(ctx, self, count, arguments, nullptr));
}

template <CPWorker* Worker>
ScriptVar cpNewFunction(CPRuntime& runtime) {
    return runtime.adopt(JS_NewCFunction(runtime.context(), &cpShim<Worker>, "[c function]", 0));
}

// A function that keeps `values` for its worker.
template <CPWorker* Worker, class... Values>
ScriptVar cpBindFunction(CPRuntime& runtime, int length, const Values&... values) {
    JSValue bound[] = {values.value()...};
    const auto shim = [](JSContext* ctx, JSValueConst self, int count, JSValueConst* arguments, int,
                         JSValue* data) {
        return cpRunWorker(Worker, CPCall(ctx, self, count, arguments, data));
    };
    return runtime.adopt(JS_NewCFunctionData(runtime.context(), shim, length, 0, sizeof...(Values), bound));
}

}  // namespace orvane
