#include "core/html/document/H5ElementLink.h"

#include "core/helper/data/DataStream.h"
#include "core/helper/data/Uri.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/document/SheetQueue.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(H5ElementLink, H5ElementTag, "H5ElementLink") {}

H5ElementLink::H5ElementLink(H5Document* document) : H5ElementTag(document) {
    add_kind(kKindBit);
}

void H5ElementLink::parse_attributes() {
    if (std::exchange(attributes_parsed_, true)) return;
    if (H5Document* document = get_document()) {
        const std::string_view rel = get_attribute("rel"_atom);
        const std::string_view href = get_attribute("href"_atom);
        if (rel == "stylesheet" && !href.empty()) load_sheet(*document, href);
        if (rel == "import") load_import(*document, href);
    }
    H5ElementTag::parse_attributes();
}

void H5ElementLink::load_sheet(H5Document& document, std::string_view href) {
    // Only what the page's head links is worth a blank window until it comes.
    document.add_sheet_order(object_id(), is_descendant_of(document.get_head()));
    // Later sheets wait for this one, so its place is filled even when the load fails or the element dies.
    auto completion = [owner = WeakPtr<H5Document>(&document), link = WeakPtr<H5ElementLink>(this),
                       media = std::string(get_attribute("media"_atom))](ObjectPtr<DataStream> stream,
                                                                         const Uri& uri, int) {
        if (!owner) return;
        const std::string_view text = stream && link ? stream->view() : "";
        owner->register_sheet(link.object_id(), {std::string(text), uri.text, media});
    };
    document.container().load_resource(href, nullptr, std::move(completion));
}

void H5ElementLink::load_import(H5Document& document, std::string_view href) {
    document.container().load_resource(href, this, [this](ObjectPtr<DataStream> stream, const Uri& uri, int) {
        H5Document* owner = get_document();
        if (owner && stream) owner->import_document(*stream, uri.text);
    });
}

}  // namespace orvane
