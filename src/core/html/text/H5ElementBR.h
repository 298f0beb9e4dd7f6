// The tag "br". It does nothing by itself; a text field starts a new line where one stands.
#pragma once

#include "core/html/dom/H5Element.h"

namespace orvane {

class H5ElementBR final : public H5Element {
public:
    static constexpr uint32_t kKindBit = ElementKind::BR;

    explicit H5ElementBR(H5Document* document) : H5Element(document) { add_kind(kKindBit); }
};

}  // namespace orvane
