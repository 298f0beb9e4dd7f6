// A library that another test library imports, found beside it.
#include "platform/compiler.h"

extern "C" OV_EXPORT int dependency_answer() {
    return 41;
}
