// Turns every call of a compiled script function into a zone of the installed profiler.
#pragma once

#include "common/public/Profiler.h"
#include "quickjs_ext.h"

namespace orvane {

// The script engine's profiling hook: it calls this at the entry and the exit of each function.
OV_EXPORT void profileJSHook(JSContext* ctx, JSDebug* record);

}  // namespace orvane
