// The process-wide copy of the host's callback table, and the engine's names for the shared records.
#pragma once

#include "orvane/host_callbacks.h"

namespace orvane::unityPlugin {

using HostCallbacks = OvHostCallbacks;
using HostBuffer = OvHostBuffer;
using WindowInfo = OvWindowInfo;
using CmdBufferItem = OvCmdBufferItem;

// Written by OvInitPlugin before any other thread exists, and only read afterwards.
inline HostCallbacks& getHostCallbacks() {
    static constinit HostCallbacks table{};
    return table;
}

}  // namespace orvane::unityPlugin
