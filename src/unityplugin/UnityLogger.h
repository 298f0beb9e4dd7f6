// Passes the engine's log to the host.
#pragma once

#include <atomic>

#include "common/public/log.h"
#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

// Forwards log lines to the host's log_message callback through one shared instance. The callback
// is looked up for each line rather than kept, and the switch is atomic so that one thread can
// change it while others log.
class UnityLogger final : public log::ILogImplement {
public:
    static UnityLogger& instance() {
        static UnityLogger logger;
        return logger;
    }

    // Holds for every window.
    void set_enabled(bool enabled) { enabled_ = enabled; }

    void write(uint64_t, ELogChannel channel, ELogLevel level, const char* text) override {
        const auto log_message = getHostCallbacks().log_message;
        if (enabled_ && log_message)
            log_message(static_cast<int32_t>(channel), static_cast<int32_t>(level), text);
    }
    // Uses the same two conditions as write, so false means that a line would go nowhere.
    bool is_heard() const override { return enabled_ && getHostCallbacks().log_message; }

private:
    std::atomic<bool> enabled_ = true;
};

}  // namespace orvane::unityPlugin
