// The script classes "H5Element" and "H5ElementTag".
#include "core/html/document/H5Document.h"
#include "core/html/dom/DomRect.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/style/style_object.h"
#include "core/script/ClassBuilder.h"
#include "core/script/ElementEvent.h"

namespace orvane {
namespace {

using script::ScriptVar;

// Gives script fresh objects on each read, so writing to an item's value does not change the
// element. A node for which as_tag gives null yields an empty list.
std::vector<ScriptVar> list_attributes(H5Element& node, JSContext* ctx) {
    std::vector<ScriptVar> list;
    if (const H5ElementTag* tag = node.as_tag()) {
        // A copy: filling the objects can run setters that script put on Object.prototype.
        for (const AttributeMap::Entry& attribute : AttributeMap(tag->get_attribute_map())) {
            // The reference points into the vector and holds only until the next emplace_back, so
            // both properties are set before the loop goes on.
            const ScriptVar& item = list.emplace_back(ScriptVar::newObject(ctx));
            item.setProperty("name", attribute.name.view());
            item.setProperty("value", attribute.value);
        }
    }
    return list;
}

// A document that script has not seen yet gets a wrapper that does not keep it alive.
JSValue get_owner_document(H5Element& node, JSContext* ctx) {
    H5Document* document = node.get_document();
    // A node without a document reads as null in script, not as undefined.
    return document ? document->to_js_object(ctx) : JS_NULL;
}

// The document holds the focus, so a node that belongs to none ignores the call, and blur_node
// does the same.
void focus_node(H5Element& node) {
    if (H5Document* document = node.get_document()) document->change_focus_element(&node);
}

void blur_node(H5Element& node) {
    if (H5Document* document = node.get_document()) document->blur_element(node);
}

// Script gets the entries in the order a, b, c, d, tx, ty, so the translation is at the indices 4
// and 5. For the identity moved by 10 and 20 that is [1, 0, 0, 1, 10, 20].
std::array<float, 6> get_matrix_entries(H5Element& node) {
    const Matrix2D& m = node.getGlobalMatrix();
    return {m.a, m.b, m.c, m.d, m.tx, m.ty};
}

// Anything but an array of six changes nothing.
void set_matrix_entries(H5Element& node, JSContext* ctx, JSValue entries) {
    if (script::get_array_length(ctx, entries) != 6) return;
    const auto m = script::from_script<std::vector<float>>(ctx, entries);
    // Tested again on the converted vector, because m[0] to m[5] are read without a bounds check
    // and the first test saw only the length of the script array.
    if (m.size() == 6) node.set_global_matrix({m[0], m[1], m[2], m[3], m[4], m[5]});
}

// A text replaces the inline style; an object adds to it.
void assign_style(H5ElementTag& element, JSContext* ctx, JSValue value) {
    if (script::is_string(value)) return element.set_style(script::ScopedText(ctx, value));
    // A number or a boolean ends here with a script error, and the inline style stays as it was.
    if (!script::is_object(value)) {
        script::throw_error(ctx, "expect object or string as agument");
        return;
    }
    script::PropertyEnum property(ctx, value);
    // Reading the keys can itself fail, for instance when the object is a Proxy whose ownKeys trap
    // throws. Nothing has been added by then.
    if (property.failed()) {
        script::throw_error(ctx, "get keys failed from object");
        return;
    }
    while (property.next()) {
        // Reading a value or turning it into text can run a getter or a toString of the page.
        // Values become text whatever their type, so {width: 10} adds "width" with "10". Each
        // property is added and reported before the next one is read.
        element.get_inline_style().add_property(property.name(),
                                                script::value_to_string(ctx, property.value()));
        element.report_style_changed();
    }
    // Asks once, after the whole object, for both the layout and the render styles. An empty
    // object asks for them too, while the string branch has returned before this and leaves the
    // work to set_style.
    element.set_dirty(Dirty::Styles);
}

// The error for a null child is raised only while the element belongs to a document. The call goes
// on to removeChild in either case, and what that returns is the result.
ObjectPtr<H5Element> remove_child(H5ElementTag& element, JSContext* ctx, H5Element* child) {
    if (!child && element.get_document()) script::throw_error(ctx, "parameter 1 is not of type 'Element'");
    return element.removeChild(child);
}

// A reference that could not be read must not turn the insertion into an append.
ObjectPtr<H5Element> insert_before(H5ElementTag& element, JSContext* ctx, H5Element* child,
                                   JSValue reference) {
    H5Element* next = script::arg_to_native<H5Element>(ctx, reference);
    // Only null, undefined or an object may stand as the reference. insertBefore(a, 5) therefore
    // returns null and inserts nothing, while insertBefore(a, null) goes on to the native method.
    const bool refused = !script::is_object(reference) && !script::is_null_or_undefined(reference);
    return refused ? nullptr : element.insertBefore(child, next);
}

// A null event is ignored. Nothing is returned, so script cannot learn from the call whether a
// handler stopped or prevented the event.
void dispatch_script_event(H5ElementTag& element, ElementEvent* event) {
    if (event) element.dispatch_to_ancestors(*event);
}

// The collecting function is a template argument, so that each use below is a plain function of
// its own that can be bound by address.
template <auto Collect>
ElementList find_descendants(H5ElementTag& element, std::string_view name) {
    return Collect(element, name, false);
}

}  // namespace

// Names bound with a getter alone, such as nodeType, have no setter here. The tag class below
// inherits this table.
OV_BIND_CLASS(H5Element, EventTarget, "H5Element") {
    using Name = std::string_view;
    // Only the handlers common to all nodes are added here. Those for mouse, key, touch and the
    // like come with H5ElementTag, so a comment node has onload but no onclick.
    members.event_handlers(kNodeHandlerKeys)
        .accessor<&H5Element::get_id, &H5Element::set_id>("id")
        .accessor<&H5Element::get_tag_name>("localName")
        .accessor<&H5Element::get_tag_name>("tagName")
        .accessor<&H5Element::get_tag_name>("nodeName")
        .accessor<&H5Element::get_node_type>("nodeType")
        .accessor<&H5Element::get_parent_element>("parentNode")
        .accessor<&get_owner_document>("ownerDocument")
        .accessor<[](H5Element& node) { return WeakPtr<H5Element>(node.get_next_sibling()); }>("nextSibling")
        .accessor<&list_attributes>("attributes")
        .accessor<&H5Element::get_text_content, &H5Element::set_text_content>("textContent")
        .method<[](H5Element& node, Name name) { return node.find_attribute(Atom::find(name)); }>(
            "getAttribute")
        .method<[](H5Element& node, Name name) { return node.hasAttribute(Atom::find(name)); }>(
            "hasAttribute")
        .method<[](H5Element& node, Name name) { node.removeAttribute(Atom(name)); }>("removeAttribute")
        .method<[](H5Element& node, Name name, std::string_view text) {
            // A class may take the attribute over by overriding set_attribute: on a meta element
            // this call fills the document's meta table.
            node.set_attribute(Atom(name), text);
        }>("setAttribute")
        .method<&focus_node>("focus")
        .method<&blur_node>("blur")
        .method<&H5Element::cloneNode>("cloneNode")
        .method<&get_matrix_entries>("getGlobalMatrix")
        .method<&set_matrix_entries>("setGlobalMatrix")
        .method<&H5Element::set_observe>("enableObserve");
}

OV_BIND_CLASS(H5ElementTag, H5Element, "H5ElementTag") {
    // Assigning to style runs assign_style, so both a string and an object work there. childNodes
    // and children share get_children, and a change to it shows in both.
    members.accessor<&new_style_object, &assign_style>("style")
        .accessor<&H5ElementTag::get_draggable, &H5ElementTag::set_draggable>("draggable")
        .accessor<&H5ElementTag::get_inner_html, &H5ElementTag::setInnerHTML>("innerHTML")
        .accessor<&H5ElementTag::get_text_content, &H5ElementTag::set_text_content>("innerText")
        .accessor<&H5ElementTag::get_outer_html>("outterHTML")  // Pages know it by this spelling only.
        .accessor<&H5ElementTag::get_children>("childNodes")
        .accessor<&H5ElementTag::get_children>("children")
        .accessor<&H5ElementTag::get_first_child>("firstChild")
        .accessor<&H5ElementTag::get_first_element_child>("firstElementChild")
        .accessor<&H5ElementTag::get_last_child>("lastChild")
        .accessor<&H5ElementTag::get_scroll_top, &H5ElementTag::set_scroll_top>("scrollTop")
        .accessor<&H5ElementTag::get_scroll_left, &H5ElementTag::set_scroll_left>("scrollLeft")
        .accessor<&H5ElementTag::get_scroll_height>("scrollHeight")
        .accessor<&H5ElementTag::get_scroll_width>("scrollWidth")
        .accessor<&H5ElementTag::get_src, &H5ElementTag::set_src>("src")
        .accessor<&H5ElementTag::get_parent_element>("parentNode")
        .accessor<&list_attributes>("attributes")
        .event_handlers(kTagHandlerKeys)
        .method<&H5ElementTag::click>("click")
        .method<&H5ElementTag::appendChild>("appendChild")
        .method<&insert_before>("insertBefore")
        .method<&remove_child>("removeChild")
        .method<&H5ElementTag::clearRecursive>("clearRecursive")
        .method<&dispatch_script_event>("dispatchEvent")
        .method<&H5ElementTag::getBoundingClientRect>("getBoundingClientRect")
        .method<&find_descendants<&H5Document::get_elements_by_class_name>>("getElementsByClassName")
        .method<&find_descendants<&H5Document::get_elements_by_tag_name>>("getElementsByTagName")
        .method<&H5ElementTag::query_selector_all>("querySelectorAll")
        .method<&H5ElementTag::query_selector>("querySelector");

    // These getters and the className pair take the base class H5Element as their receiver,
    // although the names are added to the tag class.
    members.with_receiver<H5Element>()
        .accessor<[](H5Element& node) { return node.get_layout_box().width; }>("clientWidth")
        .accessor<[](H5Element& node) { return node.get_layout_box().height; }>("clientHeight")
        .accessor<&H5Element::get_class_attribute, &H5Element::set_class_attribute>("className");
}

}  // namespace orvane
