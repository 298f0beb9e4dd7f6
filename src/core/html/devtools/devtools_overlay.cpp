// The highlight over one element of the page, and picking an element with the mouse.
#include "common/public/log.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/input_types.h"

namespace orvane {

namespace {

// The button-state bits that end pick mode: the primary button gives click 1, the other one click 2.
constexpr uint32_t kPickPrimary = 1u << 0;
constexpr uint32_t kPickSecondary = 1u << 2;

}  // namespace

void H5Devtools::ensure_overlay() {
    H5Document* document = window_->get_document();
    if (!document || document->get_element_by_id(kOverlayId)) return;
    // Only the body is laid out and painted, so the container goes at its end; the tree that reports show
    // leaves it out wherever it stands.
    H5ElementTag* parent = document->get_body();
    if (!parent) parent = document->get_root();
    if (!parent) return;
    const ObjectPtr<H5Element> container = document->createElement("dummy");
    container->set_attribute(Atom("id"), kOverlayId);
    container->set_attribute(Atom("style"), "pointer-events: none; position: fixed");
    parent->appendChild(container.get());
}

void H5Devtools::show_highlight(H5Element* element) {
    highlighted_ = element;
    highlighted_handle_ = element ? element->weak_handle() : 0;
    // A front end may ask before it has opened the view, or while the page is still loading: the
    // highlight needs its container first, and there is none to draw in before the document has a root.
    ensure_overlay();
    H5Document* document = window_->get_document();
    if (!document || !document->get_element_by_id(kOverlayId)) return;
    JSContext* ctx = script_context();
    if (!inspector_.isFunction() || !ctx) {
        log::print(0, ELogChannel::Engine, ELogLevel::Error, "ScriptVar is not a function, can't be called");
        return;
    }
    const script::ScriptVar target = element && WeakHandle::is_alive(highlighted_handle_)
                                         ? script::ScriptVar::adopt(ctx, element->to_js_object(ctx))
                                         : script::ScriptVar::null(ctx);
    inspector_.call(JS_NULL, target);
}

void H5Devtools::set_pick_mode(const wire::SetPickMode& command) {
    window_->on_mouse.disconnect(pick_listener_);
    if (command.enabled()) {
        pick_listener_ =
            window_->on_mouse.connect(while_alive([](H5Devtools& client, H5Window*, const MouseRecord& mouse,
                                                     bool& handled) { client.on_pick(mouse, handled); }));
    }
}

void H5Devtools::on_pick(const MouseRecord& mouse, bool& handled) {
    handled = true;
    H5Document* document = window_->get_document();
    if (!document) return;
    const int x = static_cast<int>(mouse.position.x), y = static_cast<int>(mouse.position.y);
    const ObjectPtr<H5Element> element(document->element_from_point(x, y));
    log::print(0, ELogChannel::Engine, ELogLevel::Info, "overlay select: %d,%d->%s(%s)", x, y,
               element ? element->get_tag_name().c_str() : "null",
               element ? std::string(element->get_attribute(Atom("id"))).c_str() : "null");
    const bool changed = element.get() != highlighted_ || !WeakHandle::is_alive(highlighted_handle_);
    if (changed) show_highlight(element.get());
    uint8_t click = 0;
    if (mouse.buttons & (kPickPrimary | kPickSecondary)) {
        click = (mouse.buttons & kPickPrimary) ? 1 : 2;
        show_highlight(nullptr);
        window_->on_mouse.disconnect(pick_listener_);
    } else if (!changed) {
        return;
    }
    if (!element) return;
    flatbuffers::FlatBufferBuilder builder(kBuilderSize);
    send_report(builder, wire::Report::NodePicked,
                wire::CreateNodePicked(builder, register_node(element.get())->weak_handle(), click));
}

}  // namespace orvane
