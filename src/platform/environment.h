// The process's environment variables.
#pragma once

#include <string>

namespace orvane {

// Empty when the variable is not set.
std::string getEnv(const char* name);

}  // namespace orvane
