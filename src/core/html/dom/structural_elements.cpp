/*
 * Holds the behaviour in which the structural elements differ from their base classes. The
 * cascade, style and release overrides do their own small step and hand on to H5ElementTag, while
 * the meta element passes its attributes to the document instead of storing them.
 */
#include "core/html/dom/structural_elements.h"

#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/events/mouse_events.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

// A count of one means that this call drops the last reference. The flag is set before the event
// fires, so a handler that takes and drops references cannot fire it again.
bool H5ElementBody::release() {
    if (ref_count() == 1 && !std::exchange(unloaded_, true)) fire_onunload();
    return H5ElementTag::release();
}

void H5ElementMeta::set_attribute(Atom name, AttributeValue value) {
    if (H5Document* document = get_document(); document && value) document->set_meta(name, *value);
}

H5ElementAnchor::H5ElementAnchor(H5Document* document) : H5ElementTag(document) {
    flags_.own_cascade = true;
    get_inline_style().add_property(atoms::kCursor, "pointer");
}

void H5ElementAnchor::cascade(const H5StyleSheet& sheet, const CascadeAncestors& ancestors, Restyle restyle) {
    // Set before the base cascade, so that rules are matched against the link state of the present
    // href.
    set_state("link", hasAttribute(atoms::kHref));
    H5ElementTag::cascade(sheet, ancestors, restyle);
}

bool H5ElementAnchor::on_click(H5Element* target, int x, int y) {
    // A click handler may drop the last other reference, and the element is still used afterwards.
    const ObjectPtr<H5ElementAnchor> self(this);
    const auto event = make_event<MouseClickEvent>(target ? target : this, 0, x, y);
    event->set_current_target(this);
    const bool stopped = fire_event("onclick", *event);

    // Read after the handlers, so an href changed by them counts.
    const AttributeValue href = find_attribute(atoms::kHref);
    H5DocumentContainer* container = get_container();
    if (href && container && !event->defaultPrevented()) container->open_link(std::string(*href), *this);
    return stopped;
}

void H5ElementDiv::reset_declared_style() {
    H5ElementTag::reset_declared_style();
    // Comes after the base reset, which would otherwise discard it.
    if (const std::string* align = get_attribute_map().find(atoms::kAlign)) {
        declared_style_.add_parsed_property(atoms::kTextAlign, *align);
    }
}

H5ElementComment::H5ElementComment(std::string_view text, H5Document* document)
    : H5Element(document, WithLayout::No) {
    add_kind(kKindBit);
    text_ = text;
}

H5ElementFragment::H5ElementFragment(H5Document* document) : H5ElementTag(document) {
    add_kind(kKindBit);
    set_tag_name("#document-fragment");
}

OV_BIND_CLASS(H5ElementDiv, H5ElementTag, "H5ElementDiv") {}
OV_BIND_CLASS(H5ElementComment, H5Element, "H5ElementComment") {}
OV_BIND_CLASS(H5ElementFragment, H5ElementTag, "H5ElementFragment") {}

}  // namespace orvane
