// The process-wide copy of the host's callback table, and the engine's names for the shared records.
#pragma once

#include "common/public/km_alloc.h"
#include "orvane/host_callbacks.h"
#include "orvane/vector_callbacks.h"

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

// Host memory. The host must not refuse it: a null block ends the process with one line in the log.
inline void* host_allocate(uint32_t size) {
    void* block = getHostCallbacks().host_alloc(size);
    if (!block) [[unlikely]]
        allocation_failed("host", size);
    return block;
}

// The six vector callbacks of OvInitVG, in argument order. A window copies the first five into its canvas
// back end when it is created, so they are registered before the first window; the sixth is read when text is
// drawn. Written and read on the host's thread only.
struct VectorCallbacks {
    OvVectorFlush flush = nullptr;
    OvVectorCreateTexture create_texture = nullptr;
    OvVectorUpdateTexture update_texture = nullptr;
    OvVectorDeleteTexture delete_texture = nullptr;
    OvVectorTextureSize texture_size = nullptr;
    OvVectorTextGeometry text_geometry = nullptr;
};

inline VectorCallbacks& getVectorCallbacks() {
    static constinit VectorCallbacks callbacks{};
    return callbacks;
}

}  // namespace orvane::unityPlugin
