#include "core/html/document/H5ElementStyle.h"

#include "core/html/document/H5Document.h"
#include "core/html/document/SheetQueue.h"

namespace orvane {

H5ElementStyle::H5ElementStyle(H5Document* document) : H5ElementTag(document, WithLayout::No) {
    add_kind(kKindBit);
}

ObjectPtr<H5Element> H5ElementStyle::appendChild(H5Element* child) {
    if (!child) return nullptr;
    text_ = std::string(child->get_text_content());
    if (is_in_document()) on_content_changed();
    return child;
}

void H5ElementStyle::on_content_changed() {
    H5Document* document = get_document();
    if (!document || text_.empty() || text_ == registered_text_) return;
    registered_text_ = text_;
    document->register_sheet(object_id(),
                             {text_, get_handler_source_name(), std::string(get_attribute("media"_atom))});
}

}  // namespace orvane
