// A library that tells where the system loaded it from.
#include <string>

#include "platform/compiler.h"
#include "platform/paths.h"

extern "C" OV_EXPORT const char* module_path() {
    static const std::string path = orvane::getModulePath();
    return path.c_str();
}
