// The remote script debugger's TCP connection to its adapter.
#pragma once

#include "quickjs_ext.h"

namespace orvane::script {

// The JSDebuggerConnector for addresses of the form "host:port".
int JS_DebuggerConnect(JSContext* ctx, const char* address);

}  // namespace orvane::script
