// Whether the plug-in runs: from an OvInitPlugin that accepted the host's table until OvShutdownPlugin.
// Outside that span every export does nothing and gives zero, false or null, as for a null window, and so it
// does on any thread but the one that called OvInitPlugin.
#pragma once

#include <type_traits>

#include "platform/thread.h"
#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

bool is_running();

// Copies the host's table and marks the plug-in running, unless the table lacks an entry that must be set:
// then each missing one is logged by name, through the table's logger or else to standard error, and
// nothing changes. A null table lacks them all.
bool accept_host_callbacks(const HostCallbacks* table);
void stop_running();

// Logs one error saying that the export `name` was refused on another thread than the one that called
// OvInitPlugin, and what it does instead, `refusal`: the engine's state has no lock.
void refuse_off_host_thread(const char* name, const char* refusal);

// Whether the caller is the thread that called OvInitPlugin; on another, refuses `name` as above.
inline bool on_host_thread(const char* name, const char* refusal) {
    if (is_main_thread()) return true;
    refuse_off_host_thread(name, refusal);
    return false;
}

template <class Result>
constexpr const char* refusal_of() {
    if constexpr (std::is_void_v<Result>) {
        return "does nothing";
    } else if constexpr (std::is_same_v<Result, bool>) {
        return "does nothing and returns false";
    } else if constexpr (std::is_pointer_v<Result>) {
        return "does nothing and returns null";
    } else {
        return "does nothing and returns 0";
    }
}

// The body of the export `name`: `action()` while the plug-in runs and the host's thread calls, and
// otherwise the zero of its result.
template <class Action>
std::invoke_result_t<Action> when_running(const char* name, Action&& action) {
    using Result = std::invoke_result_t<Action>;
    if (!is_running() || !on_host_thread(name, refusal_of<Result>())) return Result();
    return action();
}

}  // namespace orvane::unityPlugin
