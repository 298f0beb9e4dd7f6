// A library that loads only where the system finds its import beside it.
#include "platform/compiler.h"

extern "C" int dependency_answer();

extern "C" OV_EXPORT int dependent_answer() {
    return dependency_answer() + 1;
}
