/*
 * Copies the variable's value, turning getenv's null into an empty string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace orvane {

std::string getEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace orvane
