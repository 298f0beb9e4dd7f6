// The orvslot element: a place in the page where the host draws an object of its own, which `src` names.
// When the host cannot mount that object, a placeholder image shows instead.
#pragma once

#include "core/helper/image/ImageHandler.h"
#include "core/helper/image/SlotAttachment.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class SlotAttachmentScriptBinding;

class H5ElementSlot final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Slot;
    OV_SCRIPT_CLASS(H5ElementSlot);

    explicit H5ElementSlot(H5Document* document);
    ~H5ElementSlot() override;

    // It stays, also outside the document, until `src` changes.
    const SlotAttachment* get_attachment() const { return attachment_.get(); }

    std::string get_src() const override { return src_; }
    void set_attribute(Atom name, AttributeValue value) override;
    void parse_attributes() override;
    void init() override;
    void detach_from_document() override;

    bool has_visible_child() const override { return attachment_ || H5ElementTag::has_visible_child(); }
    void paint_children(PaintContext& context) override;

private:
    void set_slot_src(std::string_view source);
    void update_attachment();
    void on_mount_answered(bool mounted);
    ObjectPtr<SlotAttachmentScriptBinding> get_attachment_binding() const;

    // The built-in cross while the element has no placeholder of its own.
    std::string_view get_placeholder() const;
    void set_placeholder(std::string_view address);
    void set_placeholder_active(bool active);
    void reload_placeholder();
    bool shows_placeholder() const { return placeholder_image_ && placeholder_image_->isValid(); }
    void paint_placeholder(PaintContext& context);

    std::string src_;
    std::string requested_src_;  // What the attachment was made for.
    ObjectPtr<SlotAttachment> attachment_;
    bool in_document_ = false;
    int loaded_connection_ = kNotConnected;

    std::string placeholder_;
    bool placeholder_active_ = false;
    ObjectPtr<ImageHandler> placeholder_image_;  // Only while active.
    Size placeholder_size_;                      // Asked of the host once for each image.
};

}  // namespace orvane
