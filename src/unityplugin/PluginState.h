// Whether the plug-in runs: from an OvInitPlugin that accepted the host's table until OvShutdownPlugin.
// Outside that span every export does nothing and gives zero, false or null, as for a null window.
#pragma once

#include <type_traits>

#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

bool is_running();

// Copies the host's table and marks the plug-in running, unless the table lacks an entry that must be set:
// then each missing one is logged by name, through the table's logger or else to standard error, and
// nothing changes. A null table lacks them all.
bool accept_host_callbacks(const HostCallbacks* table);
void stop_running();

// The body of an export: `action()` while the plug-in runs, and otherwise the zero of its result.
template <class Action>
std::invoke_result_t<Action> when_running(Action&& action) {
    if (!is_running()) return std::invoke_result_t<Action>();
    return action();
}

}  // namespace orvane::unityPlugin
