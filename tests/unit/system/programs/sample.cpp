// A dynamic library for the loader's tests.
#include "platform/compiler.h"

extern "C" OV_EXPORT int sample_answer() {
    return 42;
}
