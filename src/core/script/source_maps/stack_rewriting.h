// Makes the stack of every script error point into the authored sources.
#pragma once

namespace orvane::script {

// Process-wide. A runtime's opaque pointer must be its ScriptState, or null.
void install_stack_rewriter();

}  // namespace orvane::script
