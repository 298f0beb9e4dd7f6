// Marks a call from the host into the engine. The host may make another from inside a callback, and even
// close the page whose script is waiting for that callback; what is still in use then must outlive the outer
// call. Host thread only.
#pragma once

#include <functional>

namespace orvane {

class HostCall {
public:
    // Every export makes one, so the common case stays inline.
    HostCall() { ++depth_; }
    ~HostCall() {
        if (depth_ == 1 && waiting_) run_waiting();
        --depth_;
    }
    HostCall(const HostCall&) = delete;
    HostCall& operator=(const HostCall&) = delete;

    // Runs `action` at once, or from inside a callback, when the host's outermost call ends.
    static void run_when_safe(std::function<void()> action);

private:
    // The outermost call is ending.
    static void run_waiting();

    static inline int depth_ = 0;
    static inline bool waiting_ = false;  // Actions wait for the outermost call to end.
};

}  // namespace orvane
