/*
 * Elapsed times come from one tick count, taken from the replacement source when one is set and
 * from the steady clock otherwise. The timestamp reads the system clock and ignores the
 * replacement.
 */
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>

#include "platform/native.h"

namespace orvane {
namespace {

std::atomic<ClockSource> g_clock_source{nullptr};

}  // namespace

int64_t get_clock_ticks() {
    // Loaded once, so that a concurrent reset to null cannot come between the test and the call.
    if (const ClockSource source = g_clock_source.load()) return source();
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, kClockTicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double get_time_seconds() {
    return static_cast<double>(get_clock_ticks()) / kClockTicksPerSecond;
}

double get_time_ms() {
    return get_time_seconds() * 1000;
}

float get_elapsed_seconds() {
    // Set once, by the first call; a clock source replaced later does not move it.
    static const double origin = get_time_seconds();
    return static_cast<float>(get_time_seconds() - origin);
}

void set_clock_source(ClockSource source) {
    g_clock_source = source;
}

std::string getTimestamp() {
    using namespace std::chrono;
    // One reading gives both parts: 1500 is second 1 and .500.
    const auto now = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const std::tm local = native::local_time(static_cast<std::time_t>(now / 1000));
    char text[256];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(now % 1000));
    return text;
}

}  // namespace orvane
