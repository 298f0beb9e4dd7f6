// The monotonic clock and the local time of day. Safe on any thread.
#pragma once

#include <cstdint>
#include <string>

namespace orvane {

inline constexpr int64_t kClockTicksPerSecond = 1'000'000'000;

int64_t get_clock_ticks();
double get_time_seconds();
double get_time_ms();
// Seconds since the first call.
float get_elapsed_seconds();

// Replaces the clock, so that tests and benchmarks can step time. Null restores the system's.
using ClockSource = int64_t (*)();
void set_clock_source(ClockSource source);

// Local time, as "2024-01-31 23:59:59.999".
std::string getTimestamp();

}  // namespace orvane
