// A tag element's life cycle and its plain events.
#include "core/html/dom/H5ElementTag.h"

#include <algorithm>

#include "common/public/string_util.h"
#include "core/html/animation/AnimationComponent.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/DomRect.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/scroll/H5Scroll.h"
#include "core/script/ElementEvent.h"

namespace orvane {

H5ElementTag::H5ElementTag(H5Document* document, WithLayout with_layout) : H5Element(document, with_layout) {
    add_kind(kKindBit);
    flags_.tag = true;
}

H5ElementTag::~H5ElementTag() {
    for (const auto& child : children_) child->parent_ = nullptr;
    if (H5CssLayout* layout = get_layout()) layout->remove_all_children();
}

int H5ElementTag::references_per_child() const {
    return rare_ && rare_->paint_order_children && !rare_->paint_order_children->empty() ? 2 : 1;
}

H5ElementTag::Rare& H5ElementTag::ensure_rare() {
    if (!rare_) rare_ = std::make_unique<Rare>();
    return *rare_;
}

void H5ElementTag::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    H5Element::gc_mark(runtime, mark);
    if (rare_ && rare_->root_vnode) rare_->root_vnode->mark(runtime, mark);
    for (const auto& child : children_) child->mark_as_member(runtime, mark, references_per_child());
    if (rare_ && rare_->client_rect) rare_->client_rect->mark_as_member(runtime, mark);
}

// The children that die with the element let go of their handlers now. One that script still holds keeps
// its own, and its identity.
void H5ElementTag::detach() {
    if (rare_) rare_->root_vnode.reset();
    for (const auto& child : children_) {
        if (static_cast<int>(child->ref_count()) == references_per_child()) child->detach();
    }
    H5Element::detach();
}

void H5ElementTag::set_tag_name(std::string_view name) {
    // Names mostly come in lower case, and need no copy then.
    if (std::ranges::none_of(name, is_ascii_upper)) return H5Element::set_tag_name(name);
    H5Element::set_tag_name(to_lower(name));
}

ObjectPtr<H5Element> H5ElementTag::cloneNode(bool deep) {
    H5Document* document = get_document();
    if (!document) return nullptr;

    ObjectPtr<H5Element> copy = is_kind(ElementKind::Fragment) ? document->createDocumentFragment()
                                                               : document->createElement(get_tag_name());
    for (const AttributeMap::Entry& attribute : attributes_)
        copy->set_attribute(attribute.name, attribute.value);

    H5ElementTag* tag = copy->as_tag();
    if (!deep || !tag) return copy;
    for_each_child([&](H5Element& child) {
        // The copy gets pseudo elements of its own from the cascade; a line break cannot copy itself.
        if (child.is_pseudo_element()) return;
        const bool is_break = child.is_kind(ElementKind::BR);
        tag->appendChild((is_break ? document->createElement("br") : child.cloneNode(true)).get());
    });
    return copy;
}

void H5ElementTag::init() {
    const ObjectPtr<H5ElementTag> self(this);
    H5Element::init();
    compile_handler_attributes(kTagHandlerKeys);
    for_each_child([](H5Element& child) { child.init(); });
}

void H5ElementTag::detach_from_document() {
    const ObjectPtr<H5ElementTag> self(this);
    if (const ObjectPtr<H5Document> document = get_document()) {
        document->blur_element(*this);
        if (!get_id().empty()) document->erase_id(get_id(), *this);
    }
    for_each_child([](H5Element& child) { child.detach_from_document(); });
}

void H5ElementTag::fire_onload() {
    mark_need_update();
    H5Element::fire_onload();
}

bool H5ElementTag::on_click(H5Element* target, int x, int y) {
    return has_listener("onclick") &&
           fire_event("onclick", *make_event<ElementEvent>(target ? target : this, "click", x, y));
}

void H5ElementTag::dispatch_to_ancestors(ElementEvent& event) {
    const std::string key = "on" + event.type();
    for (ObjectPtr<H5ElementTag> element(this); element; element = element->parent_) {
        // A listener stops the event that it was given; `event` stays as it was, to be dispatched again.
        if (element->fire_event(key) || event.isPropagationStopped()) break;
    }
}

}  // namespace orvane
