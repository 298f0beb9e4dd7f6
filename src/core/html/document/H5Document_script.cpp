// The script class of `document`.
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/H5CSSStyleSheet.h"
#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"
#include "core/script/ElementEvent.h"

namespace orvane {
namespace {

// Makes the document available to page scripts by binding script names to members of H5Document.
// Small adapters fill the gaps between the two: they start class and tag searches at the root, put
// the hidden flag into words and wrap the page's rules as a list of one sheet. The node type is
// the number that the DOM standard gives to documents.
constexpr int kDocumentNodeType = 9;

// Taking the search as a template argument yields a separate plain function for each, which can be
// bound like a method. The search includes the root itself.
template <auto Collect>
ElementList collect_from_root(H5Document& document, std::string_view name) {
    H5ElementTag* root = document.get_root();
    // Before a tree is loaded, scripts get an empty list, not null.
    return root ? Collect(*root, name, true) : ElementList();
}

// The page's rules are one sheet; every read gives a new view of it.
std::vector<ObjectPtr<H5CSSStyleSheet>> list_style_sheets(H5Document& document) {
    return {make_object<H5CSSStyleSheet>(document.style_sheet().all_selectors())};
}

}  // namespace

OV_BIND_CLASS(H5Document, EventTarget, "H5Document") {
    members.event_handler("onvisibilitychange")
        .accessor<&H5Document::get_body>("body")
        .accessor<&H5Document::get_head>("head")
        .accessor<&H5Document::get_focus_element>("activeElement")
        .accessor<&H5Document::get_window>("defaultView")
        .shared_getter<[] { return kDocumentNodeType; }>("nodeType")
        .accessor<&H5Document::get_root>("documentElement")
        .accessor<&H5Document::is_hidden>("hidden")
        .accessor<[](H5Document& document) { return document.is_hidden() ? "hidden" : "visible"; }>(
            "visibilityState")
        .accessor<&list_style_sheets>("styleSheets")
        .method<&H5Document::get_element_by_id>("getElementById")
        .method<&H5Document::createElement>("createElement")
        .method<&H5Document::createDocumentFragment>("createDocumentFragment")
        .method<&H5Document::createTextNode>("createTextNode")
        .method<&collect_from_root<&H5Document::get_elements_by_class_name>>("getElementsByClassName")
        .method<&collect_from_root<&H5Document::get_elements_by_tag_name>>("getElementsByTagName")
        .method<&H5Document::querySelector>("querySelector")
        .method<&H5Document::querySelectorAll>("querySelectorAll")
        .method<&H5Document::createEvent>("createEvent");
}

}  // namespace orvane
