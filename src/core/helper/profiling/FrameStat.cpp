#include "core/helper/profiling/FrameStat.h"

#include <algorithm>

#include "common/public/string_util.h"
#include "platform/clock.h"

namespace orvane {
namespace {

float ticks_to_ms(uint64_t ticks) {
    return static_cast<float>(ticks) / static_cast<float>(kClockTicksPerSecond) * 1000;
}

float average_ms(uint64_t ticks, uint64_t samples) {
    return samples == 0 ? 0 : ticks_to_ms(ticks) / static_cast<float>(samples);
}

}  // namespace

void FrameStat::add(uint64_t sample) {
    total += sample;
    ++count;
    if (window != 0) {
        if (windowCount > window) {
            windowCount = windowTotal = maximum = 0;
            minimum = UINT64_MAX;
        }
        ++windowCount;
        windowTotal += sample;
    }
    maximum = std::max(maximum, sample);
    minimum = std::min(minimum, sample);
}

std::string FrameStat::format(std::string_view label) const {
    const std::string name(label);
    if (window == 0) {
        return string_format("%s : %f @ %zu", name.c_str(), average_ms(total, count),
                             static_cast<size_t>(count));
    }
    return string_format("%-8s: %.2f, (%.2f, %.2f)", name.c_str(), average_ms(windowTotal, windowCount),
                         ticks_to_ms(maximum), ticks_to_ms(count == 0 ? 0 : minimum));
}

}  // namespace orvane
