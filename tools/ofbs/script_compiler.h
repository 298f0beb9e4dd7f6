// Script text to the engine's script buffers.
#pragma once

#include <string>

#include "diagnostics.h"

namespace ofbs {

struct Script {
    std::string source;
    bool is_module = false;  // A classic script that only compiles as a module becomes one too.
    int first_line = 1;      // Where it starts in its file, for warnings.
};

// "ORV2", then the bytecode container.
std::string compile_to_binary(const Script& script, Warnings& warnings);
// "ORV1", then the container in Base64, for use inside a page.
std::string compile_to_text(const Script& script, Warnings& warnings);

}  // namespace ofbs
