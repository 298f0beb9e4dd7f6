#include "core/helper/services/HostCall.h"

#include <utility>
#include <vector>

namespace orvane {
namespace {

int g_host_call_depth = 0;
constinit std::vector<std::function<void()>> g_after_host_call;

}  // namespace

HostCall::HostCall() {
    ++g_host_call_depth;
}

HostCall::~HostCall() {
    // The actions still count as part of this call, since they may reach the host too.
    while (g_host_call_depth == 1 && !g_after_host_call.empty()) {
        for (const auto& action : std::exchange(g_after_host_call, {})) action();
    }
    --g_host_call_depth;
}

void HostCall::run_when_safe(std::function<void()> action) {
    if (g_host_call_depth <= 1) return action();
    g_after_host_call.push_back(std::move(action));
}

}  // namespace orvane
