// The hooks of function components, and their bookkeeping around each render.
#pragma once

#include <span>

#include "ext/native_call.h"

namespace orvane {

// Outside a render, each fails with a script error.
CPWorker cpUseState, cpUseReducer, cpUseMemo, cpUseCallback, cpUseRef, cpUseEffect, cpUseContext, cpUseId;
// Runs now the effects that wait for the end of the frame.
CPWorker cpFlush;

// Before each render call: makes the component the current one, and runs the effects of its last render.
void cpBeforeRenderHook(CPRuntime& runtime, CPComponent& record);
// When any vnode closes: commits what its hooks computed and schedules its effects. `record` may be null.
void cpAfterDiffHook(CPRuntime& runtime, CPComponent* record);
// Runs every cleanup of a component in the removed subtree `root`.
void cpUnmountHook(CPRuntime& runtime, CPComponent& record, CPVNode& root);
// Before the commit: a render callback that has a "_value" or a "_cleanup" is run as an effect.
void cpCommitHook(CPRuntime& runtime, std::span<const ScriptVar> commit_queue);

}  // namespace orvane
