/*
 * Connects the element to an object that the host draws. A new source is stored first, and
 * update_attachment() then asks the container for an attachment, either straight away or once
 * init() or the document's loaded signal comes. The host's answer arrives in on_mount_answered(),
 * which switches the placeholder and then fires the load or error event. Painting encloses the
 * children between push_slot and pop_slot, with the placeholder drawn beneath them.
 */
#include "core/html/media/H5ElementSlot.h"

#include "core/helper/codec/base64.h"
#include "core/html/document/H5Document.h"
#include "core/html/events/SlotAttachmentScriptBinding.h"
#include "core/html/layout/PaintContext.h"
#include "core/html/media/H5ElementImage.h"
#include "core/script/ClassBuilder.h"
#include "embedded/slot_placeholder.png.h"

namespace orvane {

OV_BIND_CLASS(H5ElementSlot, H5ElementTag, "H5ElementSlot") {
    members.accessor<&H5ElementSlot::get_src, &H5ElementSlot::set_slot_src>("src")
        .accessor<&H5ElementSlot::get_attachment_binding>("attachment")
        // Unlike the attribute, this leaves an image that is showing alone.
        .accessor<&H5ElementSlot::get_placeholder, &H5ElementSlot::placeholder_>("placeholder");
}

H5ElementSlot::H5ElementSlot(H5Document* document) : H5ElementTag(document) {
    add_kind(kKindBit);
    if (!document || document->is_loaded()) return;
    // The connection holds a weak pointer, so waiting for the document does not keep the element
    // alive.
    loaded_connection_ = document->on_loaded.connect([weak = WeakPtr<H5ElementSlot>(this)] {
        if (const ObjectPtr<H5ElementSlot> self = weak.lock()) self->update_attachment();
    });
}

H5ElementSlot::~H5ElementSlot() {
    if (H5Document* document = get_document()) document->on_loaded.disconnect(loaded_connection_);
}

void H5ElementSlot::set_attribute(Atom name, AttributeValue value) {
    const ObjectPtr<H5ElementSlot> self(this);
    // A copy: the handlers that a new source runs may change what the view points into.
    const std::string text(value.value_or(""));
    if (name == atoms::kSrc) set_slot_src(text);
    if (name == atoms::kPlaceholder) set_placeholder(text);
    // A removed attribute acts as empty text on the fields above, but the base class still gets
    // nullopt and can tell removal from an empty value.
    H5ElementTag::set_attribute(name, value ? AttributeValue(text) : std::nullopt);
}

void H5ElementSlot::parse_attributes() {
    H5ElementTag::parse_attributes();
    // The placeholder goes first: setting the source may mount at once, and a refusal then loads
    // the right image instead of the built-in one.
    set_placeholder(get_attribute(atoms::kPlaceholder));
    set_slot_src(get_attribute(atoms::kSrc));
}

void H5ElementSlot::init() {
    const ObjectPtr<H5ElementSlot> self(this);
    H5ElementTag::init();
    // Set before the update, so that a handler which assigns another source from inside it gets
    // past the in_document_ test in set_slot_src().
    in_document_ = true;
    update_attachment();
}

void H5ElementSlot::detach_from_document() {
    const ObjectPtr<H5ElementSlot> self(this);
    H5ElementTag::detach_from_document();
    in_document_ = false;
}

// ---- The attachment ----

void H5ElementSlot::set_slot_src(std::string_view source) {
    if (source == src_) return;
    src_ = source;
    const H5Document* document = get_document();
    // Otherwise the source is only stored, and init() or the loaded signal picks it up later.
    if (in_document_ && document && document->is_loaded()) update_attachment();
}

void H5ElementSlot::update_attachment() {
    // Makes repeated calls harmless: when init() has asked for "a", the loaded signal finds "a" in
    // both strings and stops. Both start empty, so an element that never had a source fires no
    // error, while going from "a" to empty drops the attachment and does fire one.
    if (src_ == requested_src_) return;
    requested_src_ = src_;
    mark_need_update();
    H5DocumentContainer* container = get_container();
    attachment_ = container && !src_.empty() ? container->create_slot_attachment(src_) : nullptr;

    // Held, since the host may answer at once, and a handler may then change the source.
    const ObjectPtr<SlotAttachment> attachment = attachment_;
    if (!attachment) return fire_onerror();
    // The element owns the attachment, so a strong pointer kept in its callback would form a
    // cycle. The callback must be in place before mount_notify(), which may answer at once.
    attachment->setCallback([weak = WeakPtr<H5ElementSlot>(this)](bool mounted) {
        if (const ObjectPtr<H5ElementSlot> self = weak.lock()) self->on_mount_answered(mounted);
    });
    attachment->mount_notify();
}

void H5ElementSlot::on_mount_answered(bool mounted) {
    // The placeholder is settled before the event, since a handler may change the source or the
    // placeholder again.
    set_placeholder_active(!mounted);
    mounted ? fire_onload() : fire_onerror();
}

ObjectPtr<SlotAttachmentScriptBinding> H5ElementSlot::get_attachment_binding() const {
    if (!attachment_) return nullptr;
    return make_object<SlotAttachmentScriptBinding>(attachment_->get_name(), attachment_->getId());
}

// ---- The placeholder ----

std::string_view H5ElementSlot::get_placeholder() const {
    static const std::string kCross = "data:image/png;base64," + base64_encode(kSlotPlaceholderPng);
    // Both arms are lasting strings, so no temporary is made and the view stays good until
    // placeholder_ changes.
    return placeholder_.empty() ? kCross : placeholder_;
}

void H5ElementSlot::set_placeholder(std::string_view address) {
    if (address == placeholder_) return;
    placeholder_ = address;
    reload_placeholder();
}

void H5ElementSlot::set_placeholder_active(bool active) {
    placeholder_active_ = active;
    // A second refusal in a row keeps the valid image that is already showing; switching off
    // always reloads, which drops the image.
    if (!active || !shows_placeholder()) reload_placeholder();
}

void H5ElementSlot::reload_placeholder() {
    H5DocumentContainer* container = placeholder_active_ ? get_container() : nullptr;
    placeholder_image_ =
        container ? container->load_image(get_placeholder(), /*notify=*/false, this) : nullptr;
    // Zero means not measured yet; paint_placeholder() asks for the size at the next painting.
    placeholder_size_ = {};
}

// ---- Painting ----

void H5ElementSlot::paint_children(PaintContext& context) {
    const bool visible = should_paint_self(context);
    // Decided once, so that the push and the pop stay paired whatever happens while the children
    // paint.
    const bool brackets = visible && attachment_;
    if (brackets) {
        context.container.push_slot(context.target, object_id(), getGlobalMatrix(), *attachment_,
                                    get_local_box());
    }
    if (visible && shows_placeholder()) paint_placeholder(context);
    H5ElementTag::paint_children(context);
    if (brackets) context.container.pop_slot(context.target);
}

void H5ElementSlot::paint_placeholder(PaintContext& context) {
    if (placeholder_size_.width == 0 || placeholder_size_.height == 0) {
        placeholder_size_ = context.container.get_image_size(placeholder_image_.get());
    }
    const Size size = picture_display_size(get_styles(), placeholder_size_);
    context.container.draw_image(context.target, object_id(), getGlobalMatrix(),
                                 {.image = placeholder_image_.get(),
                                  .destination = {0, 0, size.width, size.height},
                                  .image_size = placeholder_size_,
                                  .tint = faded(kNoTint, get_styles().opacity * context.opacity)});
}

}  // namespace orvane
