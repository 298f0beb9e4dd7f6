// The small classes that give a page its structure: html, head, body, meta, div and a, comments and
// fragments.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class H5ElementHtml final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Html;

    explicit H5ElementHtml(H5Document* document) : H5ElementTag(document) { add_kind(kKindBit); }
};

// Neither the head nor anything in it is ever styled, updated or animated.
class H5ElementHead final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Head;

    explicit H5ElementHead(H5Document* document) : H5ElementTag(document) {
        add_kind(kKindBit);
        flags_.own_cascade = true;
    }

    void cascade(const H5StyleSheet&, const CascadeAncestors&, Restyle) override {}
    void update(float) override {}
    void animate(double) override {}
};

class H5ElementBody final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Body;

    explicit H5ElementBody(H5Document* document) : H5ElementTag(document) { add_kind(kKindBit); }

    // Fires "unload" when the last reference is about to go, while the element is still whole.
    bool release() override;

private:
    bool unloaded_ = false;
};

// Keeps no attributes: they go into the document's meta table, under their own names.
class H5ElementMeta final : public H5Element {
public:
    static constexpr uint32_t kKindBit = ElementKind::Meta;

    explicit H5ElementMeta(H5Document* document) : H5Element(document) { add_kind(kKindBit); }

    void set_attribute(Atom name, AttributeValue value) override;
};

class H5ElementAnchor final : public H5ElementTag {
public:
    explicit H5ElementAnchor(H5Document* document);

    void cascade(const H5StyleSheet& sheet, const CascadeAncestors& ancestors, Restyle restyle) override;
    // Follows the link unless a handler prevents it.
    bool on_click(H5Element* target, int x, int y) override;
};

class H5ElementDiv : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Div;
    OV_SCRIPT_CLASS(H5ElementDiv);

    explicit H5ElementDiv(H5Document* document) : H5ElementTag(document) { add_kind(kKindBit); }

    // The "align" attribute stands for text-align.
    void reset_declared_style() override;
};

class H5ElementComment final : public H5Element {
public:
    static constexpr uint32_t kKindBit = ElementKind::Comment;
    OV_SCRIPT_CLASS(H5ElementComment);

    H5ElementComment(std::string_view text, H5Document* document);

    std::string_view get_text_content() override { return text_; }
    void set_text_content(std::string_view text) override { text_ = text; }

private:
    std::string text_;
};

class H5ElementFragment final : public H5ElementTag {
public:
    static constexpr uint32_t kKindBit = ElementKind::Fragment;
    OV_SCRIPT_CLASS(H5ElementFragment);

    explicit H5ElementFragment(H5Document* document);
};

}  // namespace orvane
