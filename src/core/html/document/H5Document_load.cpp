// From page data to an element tree.
#include <array>
#include <memory>
#include <string>
#include <utility>

#include "common/public/string_util.h"
#include "core/helper/codec/compiled/FbsUtil.h"
#include "core/helper/codec/compiled/compiled_document.h"
#include "core/helper/services/Container.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane {
namespace {

// The atoms of the attribute names met so far in one document. A page repeats a few names on every element,
// and a name compared here costs less than one looked up in the table of atoms.
class AttributeNames {
public:
    Atom atom(std::string_view name) {
        for (const auto& [text, atom] : recent_) {
            if (text == name && atom) return atom;
        }
        const Atom atom(name);
        recent_[next_] = {name, atom};
        next_ = (next_ + 1) % recent_.size();
        return atom;
    }

private:
    std::array<std::pair<std::string_view, Atom>, 4> recent_{};  // into the compiled document
    size_t next_ = 0;
};

// Null for a node that is neither an element nor text. The verifier has bounded the depth.
ObjectPtr<H5Element> build_node(H5Document& document, const fbsgen::Element& node,
                                const ObjectPtr<SourceName>& source, AttributeNames& names) {
    if (node.node_type() == fbsgen::kTextNode) return document.createTextNode(fbsgen::text_of(node.text()));
    if (node.node_type() != fbsgen::kElementNode) return nullptr;

    ObjectPtr<H5Element> element = document.createElement(fbsgen::text_of(node.tag()));
    element->set_source_location(source, static_cast<uint32_t>(node.line()));
    if (node.attributes()) {
        for (const fbsgen::Attribute* attribute : *node.attributes()) {
            element->set_attribute(names.atom(fbsgen::text_of(attribute->name())),
                                   fbsgen::text_of(attribute->value()));
        }
    }
    if (H5ElementTag* parent = element->as_tag(); parent && node.children()) {
        parent->reserve_children(node.children()->size());
        if (H5CssLayout* layout = parent->get_layout()) layout->reserve_children(node.children()->size());
        for (const fbsgen::Element* child : *node.children()) {
            if (const ObjectPtr<H5Element> built = build_node(document, *child, source, names)) {
                parent->append_built_child(*built);
            }
        }
    }
    return element;
}

}  // namespace

ObjectPtr<H5Element> H5Document::build_from_stream(const DataStream& data, std::string_view source_name) {
    ObjectPtr<DataStream> compiled;
    const fbsgen::DocumentRoot* page = fbsgen::verified_document(data.view());
    if (!page) {
        const std::string_view html = data.view().substr(0, data.view().find('\0'));
        compiled = Container::instance().service<FbsUtil>().compile_html(html, source_name);
        page = fbsgen::verified_document(compiled->view());
    }
    if (!page || !page->root()) return createElement("html");
    AttributeNames names;
    return build_node(*this, *page->root(), make_object<SourceName>(source_name), names);
}

void H5Document::load(const DataStream& data, const H5StyleSheet& default_sheet, std::string_view url) {
    const ObjectPtr<H5Document> self(this);
    watch_visibility();
    building_tree_ = true;
    const ObjectPtr<H5Element> top = build_from_stream(data, url);
    building_tree_ = false;
    root_ = top ? top->as_tag() : nullptr;
    if (!root_) return;

    container_.get_media_features(media_features_);
    viewport_ = {static_cast<float>(media_features_.width), static_cast<float>(media_features_.height)};
    style_sheet_->append(default_sheet);

    // Style elements hand in their sheets, and links and scripts start their loads.
    building_tree_ = true;
    root_->parse_attributes();
    building_tree_ = false;

    root_->apply_stylesheet(*style_sheet_);
    root_->init();
}

void H5Document::import_document(const DataStream& data, std::string_view url) {
    if (imported_hashes_.insert(StringHash()(data.view())).second) build_from_stream(data, url);
}

}  // namespace orvane
