// Makes the stack of every script error point into the authored sources.
#pragma once

#include <string_view>

namespace orvane::script {

class ScriptState;

// Process-wide. A runtime's opaque pointer must be its ScriptState, or null.
void install_stack_rewriter();

// When the bytecode container ends with a "pext" trailer, that becomes the file's source map.
void adopt_source_map_trailer(ScriptState& state, std::string_view file_name, std::string_view container);

}  // namespace orvane::script
