// The link element: it loads a style sheet (rel="stylesheet") or another page (rel="import"), and fires no
// events of its own.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class H5ElementLink final : public H5ElementTag {
public:
    OV_SCRIPT_CLASS(H5ElementLink);
    static constexpr uint32_t kKindBit = ElementKind::Link;

    explicit H5ElementLink(H5Document* document);

    // Starts the load, the first time only.
    void parse_attributes() override;

private:
    void load_sheet(H5Document& document, std::string_view href);
    void load_import(H5Document& document, std::string_view href);

    bool attributes_parsed_ = false;
};

}  // namespace orvane
