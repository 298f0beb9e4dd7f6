// A render target that the host keeps for a canvas.
#pragma once

#include "core/helper/image/FrameBufferHandler.h"
#include "unityplugin/HostCallbacks.h"

namespace orvane::unityPlugin {

class UnityFramebuffer final : public FrameBufferHandler {
public:
    UnityFramebuffer(uint32_t window_id, int32_t target)
        : FrameBufferHandler(target), window_id_(window_id) {}
    // A canvas that goes after its page has left the window cannot delete its target through the page, so the
    // target goes with its last holder unless it was deleted already.
    ~UnityFramebuffer() override {
        if (const auto delete_texture = getVectorCallbacks().delete_texture; delete_texture && isValid()) {
            delete_texture(nullptr, getId());
        }
    }

    // Hosts choose the quality themselves.
    const char* to_data_url(const char* mime_type, float /*quality*/) override {
        return getHostCallbacks().to_data_url(window_id_, static_cast<uint32_t>(getId()),
                                              HostText(mime_type).c_str());
    }
    void free_data_url(const char* text) override {
        getHostCallbacks().free_data_url(window_id_, static_cast<uint32_t>(getId()), text);
    }

private:
    uint32_t window_id_;
};

}  // namespace orvane::unityPlugin
