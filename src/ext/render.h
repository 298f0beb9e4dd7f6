// The renderer's outer loop: render(), setState, the queue of dirty instances, and the commit after each
// diff.
#pragma once

#include "ext/native_call.h"

namespace orvane {

CPWorker cpRender, cpComponentInit, cpSetState, cpForceUpdate;

// Marks the instance dirty. It renders at the end of the frame, or when "options.debounceRendering" says so.
void cpEnQueueRender(CPRuntime& runtime, const ScriptVar& instance);

// A carrier stands for a call with arguments where only a function can be stored.
ScriptVar cpNewCarrier(CPRuntime& runtime, const ScriptVar& function, const ScriptVar& arguments);
// Calls what a carrier carries, or else `callable` itself. Fails like CPRuntime::invoke().
ScriptVar cpCallProxy(CPRuntime& runtime, const ScriptVar& callable, JSValueConst self);

}  // namespace orvane
