// An object that the host mounts in a page. Once its window is gone, the host hears no more of it.
#pragma once

#include "core/helper/image/SlotAttachment.h"

namespace orvane::unityPlugin {

class UnityWindow;

class UnitySlotAttachment final : public SlotAttachment {
public:
    UnitySlotAttachment(UnityWindow& window, std::string_view name, uint32_t id);
    ~UnitySlotAttachment() override;

    void mount_notify() override;
    // Only the host's first answer counts.
    void on_mounted(bool success);

private:
    WeakPtr<UnityWindow> window_;
    bool answered_ = false;
};

}  // namespace orvane::unityPlugin
