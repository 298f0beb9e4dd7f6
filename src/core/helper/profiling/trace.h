// Tagged trace lines, filtered by the key "trace-filter" of ".cache/orvane.ini". Main thread only.
#pragma once

#include "platform/compiler.h"

namespace orvane {

// Prints to standard output with a time stamp. An empty filter lets every tag through.
OV_PRINTF(2, 3) void trace_print(const char* tag, const char* format, ...);

// Adds a tag to the filter or removes it; the settings file is not read after that. A null tag lets
// everything through with `add`, and only untagged lines without.
void setTraceFilter(const char* tag, bool add);

// Takes the lines instead of standard output; null ends that.
using TraceOutput = void (*)(const char* tag, const char* text);
void setTraceOutput(TraceOutput output);

// Adds the settings file's tags to the filter. The first trace line does this by itself.
void loadTraceSettings();

}  // namespace orvane
