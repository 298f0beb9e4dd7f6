// An element's content as plain text and as markup.
#include <algorithm>

#include "common/public/log.h"
#include "common/public/string_util.h"
#include "core/helper/markup/innerHTMLParser.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationReporting.h"

namespace orvane {
namespace {

constexpr std::string_view kEscapedInText = "&<>";
constexpr std::string_view kEscapedInAttributes = "&\"";

void append_escaped(std::string& markup, std::string_view text, std::string_view escaped) {
    for (const char c : text) {
        switch (contains(escaped, c) ? c : '\0') {
            case '&': markup += "&amp;"; break;
            case '<': markup += "&lt;"; break;
            case '>': markup += "&gt;"; break;
            case '"': markup += "&quot;"; break;
            default: markup += c;
        }
    }
}

void append_shown_text(std::string& text, const H5ElementTag& parent) {
    for (const auto& child : parent.get_children()) {
        if (child->is_kind(ElementKind::BR)) {
            text += '\n';
        } else if (child->is_kind(ElementKind::Text)) {
            text += child->get_text_content();
        } else if (const H5ElementTag* tag = child->as_tag()) {
            const bool hidden =
                tag->get_display() == Display::None || tag->get_visibility(false) == H5CssVisibility::Hidden;
            if (!hidden) append_shown_text(text, *tag);
        }
    }
}

ObjectPtr<H5Element> build_markup_node(H5Document& document, const html_parse::Node& node) {
    if (node.name.empty()) return document.createTextNode(node.text);

    ObjectPtr<H5Element> element = document.createElement(node.name);
    for (const auto& [name, value] : node.attributes) {
        element->set_attribute(Atom(std::string_view(name)), std::string_view(value));
    }
    if (H5ElementTag* tag = element->as_tag()) {
        for (const auto& child : node.children) tag->appendChild(build_markup_node(document, *child).get());
    }
    return element;
}

}  // namespace

std::string_view H5ElementTag::get_text_content() {
    if (rare_) rare_->text_content.clear();
    if (!has_children()) return {};
    if (H5Element* text = get_only_text_child()) return text->get_text_content();
    std::string& joined = ensure_rare().text_content;
    append_shown_text(joined, *this);
    return joined;
}

void H5ElementTag::set_text_content(std::string_view view) {
    // The view may point into the children that this replaces.
    const std::string text(view);
    if (H5Element* child = get_only_text_child()) return child->set_text_content(text);

    const ObjectPtr<H5ElementTag> self(this);
    H5Document* document = get_document();
    const ObjectPtr<H5Element> node = document && !text.empty() ? document->createTextNode(text) : nullptr;
    const ChildListMutationScope scope(*this);
    remove_children();
    if (node) appendChild(node.get());
}

H5Element* H5ElementTag::get_only_text_child() const {
    return children_.size() == 1 && has_only_text_children() ? children_.front().get() : nullptr;
}

std::string H5ElementTag::get_inner_html() const {
    std::string markup;
    write_markup(markup, false);
    return markup;
}

std::string H5ElementTag::get_outer_html() const {
    std::string markup;
    write_markup(markup, true);
    return markup;
}

// Line breaks, comments and meta elements are not tag elements, and leave no trace in the markup.
void H5ElementTag::write_markup(std::string& markup, bool outer) const {
    const std::string& name = get_tag_name();
    if (name.empty() || name == kUnnamed) return;

    if (outer) {
        markup.append("<").append(name);
        for (const AttributeMap::Entry& attribute : attributes_) {
            if (!serialises_attribute(attribute)) continue;
            markup.append(" ").append(attribute.name.view()).append("=\"");
            append_escaped(markup, attribute.value, kEscapedInAttributes);
            markup += '"';
        }
        markup += '>';
    }
    for (const auto& child : children_) {
        if (child->is_kind(ElementKind::Text)) {
            append_escaped(markup, child->get_text_content(), kEscapedInText);
        } else if (const H5ElementTag* tag = child->as_tag()) {
            tag->write_markup(markup, true);
        }
    }
    // Every element is closed, an input too: the markup parser takes nothing that is left open.
    if (outer) markup.append("</").append(name).append(">");
}

void H5ElementTag::setInnerHTML(std::string_view markup) {
    if (markup.empty()) return clearRecursive();
    const ObjectPtr<H5Document> document(get_document());
    if (!document) return;
    const ObjectPtr<H5ElementTag> self(this);
    const ChildListMutationScope scope(*this);

    // Whatever does not start with a tag is one text, even if tags follow.
    const auto first = std::ranges::find_if_not(markup, is_ascii_space);
    if (first == markup.end() || *first != '<') {
        const ObjectPtr<H5Element> text = document->createTextNode(markup);
        clearRecursive();
        appendChild(text.get());
        return;
    }

    html_parse::NodeList roots;
    std::string error;
    if (!html_parse::parse({first, markup.end()}, roots, error)) {
        return log::error("setInnerHTML error: %s", error.c_str());
    }
    clearRecursive();
    for (const auto& root : roots) {
        const ObjectPtr<H5Element> element = build_markup_node(*document, *root);
        element->parse_attributes();
        appendChild(element.get());
    }
}

}  // namespace orvane
