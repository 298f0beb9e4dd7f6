// Making vnodes from script values: createElement, cloneElement, toChildArray and Fragment.
#pragma once

#include "ext/native_call.h"

namespace orvane {

CPWorker cpCreateElement, cpCloneElement, cpToChildArray, cpFragment;

// createElement(type, props), for native callers.
ScriptVar cpMakeElement(CPRuntime& runtime, const ScriptVar& type, const ScriptVar& props);

// Appends the vnodes that `value` stands for. False, with an exception pending, when an array contains
// itself.
[[nodiscard]] bool cpNormalizeChild(CPRuntime& runtime, VNodeList& list, const ScriptVar& value);

// Copies the own enumerable properties of `source`.
void cpAssign(CPRuntime& runtime, const ScriptVar& target, const ScriptVar& source);
ScriptVar cpShallowCopy(CPRuntime& runtime, const ScriptVar& source);

}  // namespace orvane
