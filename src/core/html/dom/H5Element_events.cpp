// The events that every node has, and the handlers written as attributes.
#include "common/public/Profiler.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptState.h"
#include "core/script/evaluation.h"

namespace orvane {

bool H5Element::fire_event(std::string_view key, ElementEvent& event, Bubble bubble) {
    OV_PROFILE_ZONE("orvane::H5Element::fire_event");
    // A handler may remove its node, so the node is held until its parent has been looked up.
    for (ObjectPtr<H5Element> node(this); node; node = node->parent_) {
        if (node->dispatch_event(key, event)) return true;
        if (bubble == Bubble::No) break;
    }
    return false;
}

bool H5Element::fire_event(std::string_view key) {
    return has_listener(key) && fire_event(key, *make_event<ElementEvent>(this, event_type_of(key)));
}

void H5Element::fire_onload() {
    fire_event("onload");
}

void H5Element::fire_onunload() {
    fire_event("onunload");
}

void H5Element::fire_onerror() {
    fire_event("onerror");
}

void H5Element::fire_onfocus() {
    fire_event("onfocus");
}

void H5Element::fire_onblur() {
    fire_event("onblur");
}

void H5Element::fire_onfocusout() {
    const ObjectPtr<H5Element> self(this);
    if (!fire_event("onfocusout") && parent_) parent_->fire_onfocusout();
}

void H5Element::fire_onfocusin() {
    const ObjectPtr<H5Element> self(this);
    if (!fire_event("onfocusin") && parent_) parent_->fire_onfocusin();
}

void H5Element::place_event(EventPosition& position) {
    const IntPoint offset = global_to_local({position.client_x, position.client_y});
    // A page window always lies at the origin of the screen.
    position.screen_x = position.offset_x = offset.x;
    position.screen_y = position.offset_y = offset.y;
}

void H5Element::init() {
    compile_handler_attributes(kNodeHandlerKeys);
    flags_.initialised = true;
}

std::string H5Element::get_handler_source_name(std::string_view event) const {
    std::string name(get_source());
    name += name.find('?', 1) == std::string::npos ? '?' : '&';
    name += "line=" + std::to_string(source_line_) + "&tag=" + *tag_name_;
    if (!event.empty()) name.append("&event=").append(event);
    return name;
}

void H5Element::compile_handler_attribute(std::string_view key) {
    // A copy: reporting a failure runs script, which may change the attribute.
    const std::string code(get_attribute(Atom::find(key)));
    H5DocumentContainer* container = get_container();
    const script::ScriptState* state = container ? container->get_script_state() : nullptr;
    if (code.empty() || !state || !state->context()) return;

    const JSValue handler = script::eval_buffer(state->context(), code, get_handler_source_name(key),
                                                script::EvalMode::LoadOnly, script::OnError::Report);
    set_event_handler(key, script::ScriptVar::adopt(state->context(),
                                                    script::is_exception(handler) ? JS_UNDEFINED : handler));
}

void H5Element::compile_handler_attributes(std::span<const std::string_view> keys) {
    if (!flags_.has_handler_attribute) return;
    for (const std::string_view key : keys) compile_handler_attribute(key);
}

}  // namespace orvane
