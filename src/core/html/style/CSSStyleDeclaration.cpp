#include "core/html/style/CSSStyleDeclaration.h"

#include "core/html/dom/H5ElementTag.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

CSSStyleDeclaration::CSSStyleDeclaration(H5ElementTag* element) : element_(element) {}

ObjectPtr<CSSStyleDeclaration> CSSStyleDeclaration::create(H5ElementTag* element, script::ScriptBinding*) {
    return make_object<CSSStyleDeclaration>(element);
}

std::string CSSStyleDeclaration::get_property_value(std::string_view name) const {
    const ObjectPtr<H5ElementTag> element = element_.lock();
    return element ? element->get_computed_style_text(name) : std::string();
}

OV_BIND_CLASS(CSSStyleDeclaration, EventTarget, "CSSStyleDeclaration") {
    members.constructor<&CSSStyleDeclaration::create>().method<&CSSStyleDeclaration::get_property_value>(
        "getPropertyValue");
}

}  // namespace orvane
