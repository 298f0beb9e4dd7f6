// The window's images and slot attachments, and the exports through which the host answers for them.
#include "core/helper/data/AssetMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/media/H5ElementSlot.h"
#include "core/html/window/H5Window.h"
#include "unityplugin/UnityImage.h"
#include "unityplugin/UnitySlotAttachment.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::unityPlugin {

// The increment comes before the return, so 0 is left free for get_attachment_id to mean that
// there is no attachment. The counter has no lock: calls must come from one thread.
uint32_t next_resource_id() {
    static uint32_t last_id = 0;
    return ++last_id;
}

ObjectPtr<ImageHandler> UnityWindow::create_image(std::string_view name) {
    return make_object<UnityImage>(*this, name, next_resource_id());
}

ObjectPtr<SlotAttachment> UnityWindow::create_slot_attachment(std::string_view name) {
    const auto attachment = make_object<UnitySlotAttachment>(*this, name, next_resource_id());
    // The map holds the attachment weakly, so the returned reference is what keeps it alive, and
    // whoever reads the map has to lock the entry first.
    slot_attachments_.emplace(attachment->getId(), attachment);
    return attachment;
}

void UnityWindow::on_slot_attachment_mounted(int32_t attachment_id, bool mounted) {
    const auto found = slot_attachments_.find(attachment_id);
    if (found == slot_attachments_.end()) return;
    // An id may outlast its attachment in the map; the lock then gives null and the report is
    // ignored. Otherwise it keeps the attachment alive while on_mounted runs.
    if (const ObjectPtr<UnitySlotAttachment> attachment = found->second.lock())
        attachment->on_mounted(mounted);
}

// Each step passes null on, so a missing page, document or element, an element that is not a slot,
// and a slot without an attachment all give 0.
uint32_t UnityWindow::get_attachment_id(std::string_view element_id) const {
    const H5Document* document = page_ ? page_->get_document() : nullptr;
    const H5Element* element = document ? document->get_element_by_id(element_id) : nullptr;
    const H5ElementSlot* slot = element ? element->as<H5ElementSlot>() : nullptr;
    return slot && slot->get_attachment() ? static_cast<uint32_t>(slot->get_attachment()->getId()) : 0;
}

}  // namespace orvane::unityPlugin

uint32_t OvGetAttachmentHandleById(OvWindow* window, const char* element_id) {
    using orvane::unityPlugin::UnityWindow;
    return call_window(__func__, window, &UnityWindow::get_attachment_id, orvane::view_of(element_id));
}

void OvOnSlotAttachmentMounted(OvWindow* window, int32_t attachment_id, bool mounted) {
    using orvane::unityPlugin::UnityWindow;
    call_window(__func__, window, &UnityWindow::on_slot_attachment_mounted, attachment_id, mounted);
}

void OvConfirmExternalImage(uint32_t window_id, const char* url, void*, bool ok) {
    using namespace orvane;
    unityPlugin::when_running(__func__, [&] {
        activity::note();
        // The answer is applied at the end of the frame, when the host's `url` pointer may no
        // longer hold, so the closure keeps its own copy.
        const auto confirm = [window_id, address = std::string(view_of(url)), ok] {
            AssetMgr& assets = Container::instance().asset_mgr();
            const auto image =
                static_object_cast<ImageHandler>(assets.get(static_cast<int32_t>(window_id), address));
            if (!image || !image->is_external()) return;
            if (ok) {
                image->confirm_texture();
            } else {
                // The host made no texture: the image gets no handle, and a later request asks the host
                // again.
                assets.remove(static_cast<int32_t>(window_id), address, image.get());
            }
            // Comes last, once the texture is confirmed or the asset removed. The local reference
            // keeps the image alive even after remove.
            image->notify(ok);
        };
        TimeMgr::addEndFrameTask(confirm, nullptr);
    });
}
