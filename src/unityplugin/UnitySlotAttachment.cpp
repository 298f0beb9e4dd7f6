/*
 * Asks the host to mount an object and brings its answer back. mount_notify sends the id and name,
 * and on_mounted passes the result to notify. The window is checked before each call to the host.
 */
#include "unityplugin/UnitySlotAttachment.h"

#include "unityplugin/UnityWindow.h"

namespace orvane::unityPlugin {

UnitySlotAttachment::UnitySlotAttachment(UnityWindow& window, std::string_view name, uint32_t id)
    : SlotAttachment(static_cast<int>(id), name), window_(&window) {}

UnitySlotAttachment::~UnitySlotAttachment() {
    UnityWindow* window = window_.get();
    if (!window) return;
    // Done even when the host has no release_attachment.
    window->forget_slot_attachment(getId());
    if (const auto release_attachment = getHostCallbacks().release_attachment) {
        release_attachment(window->host_id(), static_cast<uint32_t>(getId()));
    }
}

void UnitySlotAttachment::mount_notify() {
    const auto mount_attachment = getHostCallbacks().mount_attachment;
    if (const UnityWindow* window = window_.get(); window && mount_attachment) {
        mount_attachment(window->host_id(), static_cast<uint32_t>(getId()), HostText(get_name()).c_str());
    }
}

void UnitySlotAttachment::on_mounted(bool success) {
    // The flag is set before notify runs, so an answer that arrives during it is ignored.
    if (!std::exchange(answered_, true)) notify(success);
}

}  // namespace orvane::unityPlugin
