// What the test program and the probe library export to each other.
#pragma once

#include <orvane/km_loadlib.h>

extern "C" {
OV_API OvLibInfo* PROBE_ENTRY();
// The probe reports each callback of the engine's here.
OV_API void probe_note(const char* text);
}
