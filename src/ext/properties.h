// Turns an element vnode's props into attributes, inline style and listeners.
#pragma once

#include "ext/CPRuntime.h"

namespace orvane {

// Removals come first. `old_props` is undefined for a new element.
void cpDiffProps(CPRuntime& runtime, H5Element& element, const ScriptVar& props, const ScriptVar& old_props);

}  // namespace orvane
