/*
 * Turns a page's markup into one FlatBuffers document. The markup is made ready for the parser and
 * measured against the bounds, then parsed, and the tree is written in a depth-first walk.
 * FlatBuffers wants the parts of a table finished before the table is begun, so attributes and
 * children go into the builder ahead of their element, and the root goes last. Scripts met on the
 * way are compiled and their syntax errors become warnings, while a page that nests too deeply or
 * fails the final verification ends in a `Failure`.
 */
#include "page_compiler.h"

#include <algorithm>
#include <span>

#include "common/public/string_util.h"
#include "core/helper/codec/compiled/compiled_document.h"
#include "core/html/dom/element_events.h"
#include "markup_bounds.h"
#include "parsed_html.h"
#include "script_compiler.h"
#include "self_closing_tags.h"

namespace ofbs {
namespace {

namespace fbsgen = orvane::fbsgen;
using NodeOffset = flatbuffers::Offset<fbsgen::Element>;
using AttributeOffset = flatbuffers::Offset<fbsgen::Attribute>;

[[noreturn]] void throw_too_deep(unsigned line) {
    throw Failure("elements are nested too deeply at line " + std::to_string(line));
}

// Gumbo keeps untyped pointers, so the caller must name the type that the vector really holds. The
// span copies nothing and is good only while the tree lives.
template <class T>
std::span<const T* const> items_of(const GumboVector& vector) {
    return {reinterpret_cast<const T* const*>(vector.data), vector.length};
}

// Gumbo gives `template` a node type of its own but fills the same `v.element`.
bool is_element(const GumboNode& node) {
    return node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE;
}

// Empty text counts as blank too, so `flush_text` makes no node of it.
bool is_blank(std::string_view text) {
    return std::ranges::all_of(text, orvane::is_ascii_space);
}

std::string tag_name(const GumboElement& element) {
    // An unknown tag has no normalized name, so its name is read from the markup: `<My-Tag a=1>`
    // gives `my-tag`.
    if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
    const std::string_view written(element.original_tag.data, element.original_tag.length);
    // The parser counts an ignored "</>" in front of a tag as part of it.
    return leading_tag_name(written.substr(std::min(written.find_first_not_of("</>"), written.size())));
}

// The parser lower-cases names, but pages tell "autoPlay" from "autoplay".
std::string attribute_name(const GumboAttribute& attribute) {
    const std::string_view parsed = attribute.name;
    const auto written = std::string_view(attribute.original_name.data, attribute.original_name.length)
                             .substr(0, parsed.size());
    // The written name is used only if it differs from the parsed one in nothing but case.
    const bool same = std::ranges::equal(written, parsed, {}, orvane::to_ascii_lower, orvane::to_ascii_lower);
    return std::string(same ? written : parsed);
}

// Names are compared with their case, as `attribute_name` returns them.
bool is_handler_attribute(std::string_view tag, std::string_view name) {
    if (std::ranges::count(orvane::kNodeHandlerKeys, name) ||
        std::ranges::count(orvane::kTagHandlerKeys, name)) {
        return true;
    }
    return (tag == "input" || tag == "textarea") &&
           (name == "onchange" || name == "oninput" || name == "onstatechange");
}

// A `module` attribute counts whatever its value, while the value of `type` must be exactly
// `module`.
bool is_module_script(const GumboElement& script) {
    const GumboAttribute* type = gumbo_get_attribute(&script.attributes, "type");
    return gumbo_get_attribute(&script.attributes, "module") ||
           (type && std::string_view(type->value) == "module");
}

// Writes one document, as the builder is never reset. The source text must outlive `write` along
// with the tree, because names are read from it.
class DocumentWriter {
public:
    explicit DocumentWriter(Warnings& warnings) : warnings_(warnings) {}

    std::string write(const GumboElement& html) {
        // Only these two sections are taken from `html`; its other children are left out.
        const std::vector<NodeOffset> sections{section(html, GUMBO_TAG_HEAD), section(html, GUMBO_TAG_BODY)};
        const NodeOffset root =
            finish_element("html", attributes(html, "html"), sections, html.start_pos.line);
        fbsgen::FinishDocumentRootBuffer(builder_, fbsgen::CreateDocumentRoot(builder_, root));
        return {reinterpret_cast<const char*>(builder_.GetBufferPointer()), builder_.GetSize()};
    }

private:
    // Where a node stands. `level` counts tables as the verifier does: the root table, `html`, then these.
    struct Place {
        uint32_t level = 3;
        // Handed down to descendants, so blanks in a `span` inside a `pre` stay as well.
        bool keeps_blank_text = false;
    };

    NodeOffset section(const GumboElement& html, GumboTag tag) {
        for (const GumboNode* child : items_of<GumboNode>(html.children)) {
            if (is_element(*child) && child->v.element.tag == tag) return element(child->v.element, Place());
        }
        // A section absent from the tree is written empty, at the line of `html`.
        return finish_element(gumbo_normalized_tagname(tag), {}, {}, html.start_pos.line);
    }

    NodeOffset element(const GumboElement& source, Place place) {
        const std::string tag = tag_name(source);
        const Place inside{place.level + 1,
                           place.keeps_blank_text || tag == "pre" || tag == "text" || tag == "textarea"};
        const std::vector<AttributeOffset> own_attributes = attributes(source, tag);
        // Attributes are tables one level below their element, so an element that has them needs
        // one level more. Checking before `children` is entered also bounds the recursion.
        check_level(own_attributes.empty() ? place : inside, source.start_pos.line);
        return finish_element(tag, own_attributes, children(source, inside), source.start_pos.line);
    }

    std::vector<AttributeOffset> attributes(const GumboElement& source, std::string_view tag) {
        std::vector<AttributeOffset> result;
        for (const GumboAttribute* attribute : items_of<GumboAttribute>(source.attributes)) {
            const std::string name = attribute_name(*attribute);
            std::string value = attribute->value;
            // An empty handler stays empty. Others are compiled as classic scripts, and their
            // warnings count from the line where the value starts.
            if (!value.empty() && is_handler_attribute(tag, name)) {
                value = compiled({value, false, static_cast<int>(attribute->value_start.line)});
            }
            // Shared strings store a repeated name or value once.
            const auto stored_name = builder_.CreateSharedString(name);
            result.push_back(
                fbsgen::CreateAttribute(builder_, stored_name, builder_.CreateSharedString(value)));
        }
        return result;
    }

    std::vector<NodeOffset> children(const GumboElement& parent, Place place) {
        std::vector<NodeOffset> result;
        // Text on both sides of a comment becomes one node.
        std::string text;
        unsigned text_line = 0;
        // Blank text is dropped unless this element or one around it keeps it, and a script's is
        // dropped even then. Other text is stored whole, with the white space at its ends.
        const auto flush_text = [&] {
            if (!is_blank(text) ||
                (place.keeps_blank_text && !text.empty() && parent.tag != GUMBO_TAG_SCRIPT)) {
                check_level(place, text_line);
                result.push_back(text_node(parent, text, text_line));
            }
            text.clear();
        };
        for (const GumboNode* child : items_of<GumboNode>(parent.children)) {
            if (is_element(*child)) {
                // Flushed first, so that text and elements keep their order.
                flush_text();
                result.push_back(element(child->v.element, place));
            } else if (child->type != GUMBO_NODE_COMMENT) {
                // The first piece sets the line: `a`, a comment of three lines and `b` make the
                // node `ab` at the line of `a`.
                if (text.empty()) text_line = child->v.text.start_pos.line;
                text += child->v.text.text;
            }
        }
        flush_text();
        return result;
    }

    NodeOffset text_node(const GumboElement& parent, std::string text, unsigned line) {
        if (parent.tag == GUMBO_TAG_SCRIPT) {
            // The engine counts a script's lines from its start tag, which may itself span several.
            const std::string_view start_tag(parent.original_tag.data, parent.original_tag.length);
            const std::string padding(std::ranges::count(start_tag, '\n'), '\n');
            text =
                compiled({text, is_module_script(parent), static_cast<int>(parent.start_pos.line)}, padding);
        }
        // The zero offsets leave fields out: a text node has no tag, attributes or children.
        return fbsgen::CreateElement(builder_, 0, fbsgen::kTextNode, builder_.CreateString(text), 0, 0, 0, 0,
                                     line);
    }

    std::string compiled(Script script, const std::string& padding = {}) {
        // Text that is already compiled passes through unchanged. The test must come before the
        // padding, which would push the mark away from the start.
        if (script.source.starts_with("ORV1")) return script.source;
        script.source.insert(0, padding);
        return compile_to_text(script, warnings_);
    }

    NodeOffset finish_element(const std::string& tag, const std::vector<AttributeOffset>& attributes,
                              const std::vector<NodeOffset>& children, unsigned line) {
        const auto stored_tag = builder_.CreateSharedString(tag);
        const auto stored_attributes = builder_.CreateVector(attributes);
        const auto stored_children = builder_.CreateVector(children);
        return fbsgen::CreateElement(builder_, stored_tag, fbsgen::kElementNode, 0, stored_attributes,
                                     stored_children, 0, 0, line);
    }

    static void check_level(Place place, unsigned line) {
        // A level equal to `kMaxTableDepth` is still allowed.
        if (place.level > fbsgen::kMaxTableDepth) throw_too_deep(line);
    }

    Warnings& warnings_;
    flatbuffers::FlatBufferBuilder builder_;
};

}  // namespace

std::string compile_page(std::string_view html, Warnings& warnings) {
    std::string text = ParsedHtml::prepared(html);
    // The parser has no bounds of its own, and would take minutes over a page nested a hundred thousand deep
    // before the tree is refused, or over an element with as many attributes.
    if (const std::optional<Overrun> overrun = first_overrun(text, kMarkupBounds)) {
        // Every case throws, so none runs into the next.
        switch (overrun->kind) {
            case Overrun::Kind::Nesting: throw_too_deep(overrun->line);
            case Overrun::Kind::OpenElements:
                throw Failure("too many elements are left open at line " + std::to_string(overrun->line));
            case Overrun::Kind::Attributes:
                throw Failure("an element has too many attributes at line " + std::to_string(overrun->line));
        }
    }
    // Moved only after the check, which reads `text`. From here `parsed` owns both the text and
    // the tree that the writer walks.
    const ParsedHtml parsed(std::move(text));
    std::string document = DocumentWriter(warnings).write(parsed.root());
    if (!fbsgen::verified_document(document)) throw Failure("the page has too many nodes and attributes");
    return document;
}

}  // namespace ofbs
