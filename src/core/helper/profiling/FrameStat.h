// Timing statistics of a frame phase, for the profiler overlay and the developer tools.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {

// Samples are differences of get_clock_ticks().
struct FrameStat {
    explicit FrameStat(uint32_t window_length = 0) : window(window_length) {}

    void add(uint64_t sample);
    // In milliseconds: "label   : average, (max, min)" of the window, or "label : average @ count".
    std::string format(std::string_view label) const;

    uint64_t count = 0;
    uint64_t total = 0;
    uint64_t maximum = 0;  // Both of the current window, if there is one.
    uint64_t minimum = UINT64_MAX;
    uint64_t windowCount = 0;
    uint64_t windowTotal = 0;
    uint32_t window;  // A window restarts after one sample more than this; 0 is no window.
};

}  // namespace orvane
