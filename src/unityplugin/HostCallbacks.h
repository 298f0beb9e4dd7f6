// The process-wide copy of the host's callback table, and the engine's names for the shared records.
#pragma once

#include <string>
#include <string_view>

#include "common/public/km_alloc.h"
#include "common/public/string_util.h"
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

// A text in the form that a host callback takes: NUL-terminated, and UTF-8 even where script made it, with
// U+FFFD for each surrogate that has no partner. Valid while this object lives, and `text` too.
class HostText {
public:
    explicit HostText(const char* text) : text_(replace_lone_surrogates(text, storage_)) {}
    explicit HostText(const std::string& text) : HostText(text.c_str()) {}
    explicit HostText(std::string_view text)
        : copy_(text), text_(replace_lone_surrogates(copy_.c_str(), storage_)) {}
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;

    const char* c_str() const { return text_; }

private:
    std::string copy_;
    std::string storage_;
    const char* text_;
};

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
