/*
 * Turns the `content` value of a pseudo element into child nodes. apply_matched_style replaces the
 * old children, then add_content cuts the value into strings and functions, which end up as text
 * nodes or img elements appended to this element. The helpers pass views into one local copy of
 * the value, so none may outlive that call.
 */
#include "core/html/dom/H5ElementPseudo.h"

#include "common/public/string_util.h"
#include "core/html/document/H5Document.h"

namespace orvane {
namespace {

constexpr std::string_view kEmptyContentKeywords =
    "none;normal;open-quote;close-quote;no-open-quote;no-close-quote";

// Takes the text before the first `end`, and that character, off `rest`; everything when there is none.
std::string_view take_until(std::string_view& rest, char end) {
    const std::string_view taken = rest.substr(0, rest.find(end));
    // The min covers a missing `end`: the whole rest was taken, and there is no further character
    // to drop.
    rest.remove_prefix(std::min(rest.size(), taken.size() + 1));
    return taken;
}

std::string_view without_quotes(std::string_view text) {
    if (text.starts_with('"') || text.starts_with('\'')) text.remove_prefix(1);
    // A lone quote is already gone by now, so the result is empty and add_image skips it.
    if (text.ends_with('"') || text.ends_with('\'')) text.remove_suffix(1);
    return text;
}

}  // namespace

H5ElementPseudo::H5ElementPseudo(H5Document* document, std::string_view name) : H5ElementTag(document) {
    flags_.pseudo_element = true;
    flags_.own_cascade = true;
    set_tag_name(name);
}

void H5ElementPseudo::apply_matched_style(const H5Style& style) {
    H5ElementTag::apply_matched_style(style);
    if (const std::string_view id = get_style_property(atoms::kId, false); !id.empty()) set_id(id);

    const std::string content(get_style_property(atoms::kContent, false));
    if (content.empty()) return;
    // An absent `content` keeps the present children, while a keyword such as `none` still clears
    // them.
    remove_children();
    if (get_document() && !value_in_list(content, kEmptyContentKeywords)) add_content(content);
}

// The items are double-quoted strings and name(argument); anything between them is ignored.
void H5ElementPseudo::add_content(std::string_view content) {
    // For `"a" attr(title)` the first pass adds the text a and leaves ` attr(title)`; the second
    // stops at the parenthesis with the name attr and the argument title.
    for (size_t start; (start = content.find_first_of("\"(")) != std::string_view::npos;) {
        const std::string_view name = content.substr(0, start);
        const bool is_string = content[start] == '"';
        content.remove_prefix(start + 1);
        if (is_string) {
            add_text(take_until(content, '"'));
        } else {
            add_function(trimmed(name), trimmed(take_until(content, ')')));
        }
    }
}

// Other function names, and attr() without a host or a matching attribute, add nothing.
void H5ElementPseudo::add_function(std::string_view name, std::string_view argument) {
    if (equals_ignore_case(name, "url")) {
        add_image(without_quotes(argument));
    } else if (const H5ElementTag* host = get_parent_element(); host && equals_ignore_case(name, "attr")) {
        if (const AttributeValue text = host->find_attribute(Atom::find(to_lower(argument)))) add_text(*text);
    }
}

// Needs a document; apply_matched_style checks for one before it parses.
void H5ElementPseudo::add_text(std::string_view text) {
    appendChild(get_document()->createTextNode(decode_css_escapes(text)).get());
}

void H5ElementPseudo::add_image(std::string_view address) {
    if (address.empty()) return;
    const ObjectPtr<H5Element> image = get_document()->createElement("img");
    image->set_attribute(atoms::kSrc, address);
    image->set_style("display:inline-block");
    appendChild(image.get());
    image->parse_attributes();
}

}  // namespace orvane
