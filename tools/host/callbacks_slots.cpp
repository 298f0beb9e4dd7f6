/*
 * Plays the part of a host that mounts attachments into a page's slots. Mounting records the name
 * and a label font under the attachment's id, and the engine is told the outcome from a later
 * frame, not from within its own call. Releasing erases the record, and an answer still waiting
 * then does nothing.
 */
#include "Host.h"

namespace host {
namespace {

constexpr uint32_t kSlotLabelSize = 12;
// Lets a page try out its placeholder.
constexpr std::string_view kUnmountablePrefix = "missing";

void mount_attachment(uint32_t window_id, uint32_t id, const char* name) {
    Host& host = Host::current();
    std::unique_ptr<Font> font =
        host.options.fixed_font ? nullptr : make_system_font("sans-serif", kSlotLabelSize, 400, false);
    host.resources.attachments[id] = {name, font ? std::move(font) : make_fixed_font(kSlotLabelSize)};

    // Captures the id and looks the record up again, since a reference to it could dangle by the
    // time the answer runs.
    host.answer_next_frame([&host, window_id, id] {
        // A window that closes releases its attachments.
        const auto found = host.resources.attachments.find(id);
        if (found == host.resources.attachments.end()) return;
        // Stores the outcome and keeps it for the answer: "missing-hat" gives false, "hat" gives
        // true.
        const bool mounted = found->second.mounted = !found->second.name.starts_with(kUnmountablePrefix);
        OvOnSlotAttachmentMounted(host.window(window_id).handle, static_cast<int32_t>(id), mounted);
    });
}

}  // namespace

void add_slot_callbacks(OvHostCallbacks& callbacks) {
    callbacks.mount_attachment = mount_attachment;
    callbacks.release_attachment = [](uint32_t, uint32_t id) {
        Host::current().resources.attachments.erase(id);
    };
}

}  // namespace host
