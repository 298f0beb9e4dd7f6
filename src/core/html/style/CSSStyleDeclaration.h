// What `getComputedStyle` returns: a live, read-only view of one element's computed style.
#pragma once

#include <string>
#include <string_view>

#include "core/script/EventTarget.h"

namespace orvane {

class H5ElementTag;

class CSSStyleDeclaration final : public EventTarget {
public:
    OV_SCRIPT_CLASS(CSSStyleDeclaration);

    // The element may be null, and is not kept alive.
    explicit CSSStyleDeclaration(H5ElementTag* element);

    // The second argument stands for a pseudo element, and is ignored.
    static ObjectPtr<CSSStyleDeclaration> create(H5ElementTag* element, script::ScriptBinding* = nullptr);

    // Empty without an element.
    std::string get_property_value(std::string_view name) const;

private:
    WeakPtr<H5ElementTag> element_;
};

}  // namespace orvane
