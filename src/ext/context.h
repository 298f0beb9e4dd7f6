// createContext: providers, consumers, and the subscriptions that re-render them when a value changes.
#pragma once

#include "ext/native_call.h"

namespace orvane {

CPWorker cpCreateContext;

// The nearest provider of `context` in `providers`, the map that the diff hands down; undefined without one.
ScriptVar cpFindProvider(CPRuntime& runtime, const ScriptVar& providers, const ScriptVar& context);
// The provider's value, or the context's default.
ScriptVar cpContextValue(CPRuntime& runtime, const ScriptVar& provider, const ScriptVar& context);

void cpSubscribe(CPRuntime& runtime, const ScriptVar& provider, const ScriptVar& instance);
// Ends the instance's latest subscription.
void cpLeaveProvider(CPRuntime& runtime, const ScriptVar& instance);

}  // namespace orvane
