// The style element. It keeps its sheet as its own text, not as a child, and takes no room.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class H5ElementStyle final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Style;

    explicit H5ElementStyle(H5Document* document);

    // Takes the child's text in place of the child.
    ObjectPtr<H5Element> appendChild(H5Element* child) override;
    void append_built_child(H5Element& child) override { appendChild(&child); }
    void parse_attributes() override { on_content_changed(); }
    // Hands a new text to the document. The rules of an earlier text stay in force below the new ones.
    void on_content_changed() override;

    void apply_layout(float) override {}
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement
    bool paint(PaintContext&) override { return false; }

private:
    std::string text_;
    std::string registered_text_;
};

}  // namespace orvane
