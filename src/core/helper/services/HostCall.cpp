#include "core/helper/services/HostCall.h"

#include <utility>
#include <vector>

namespace orvane {
namespace {

constinit std::vector<std::function<void()>> g_after_host_call;

}  // namespace

void HostCall::run_waiting() {
    // The actions still count as part of this call, since they may reach the host too.
    while (depth_ == 1 && waiting_) {
        waiting_ = false;
        for (const auto& action : std::exchange(g_after_host_call, {})) action();
    }
}

void HostCall::run_when_safe(std::function<void()> action) {
    if (depth_ <= 1) return action();
    g_after_host_call.push_back(std::move(action));
    waiting_ = true;
}

}  // namespace orvane
