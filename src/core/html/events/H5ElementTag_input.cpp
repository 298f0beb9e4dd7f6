// How a tag element turns input, and the notices of its animations, into events. An event object is made
// only where something listens.
#include <algorithm>

#include "common/public/number_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/events/KeyboardEvent.h"
#include "core/html/events/TouchEvent.h"
#include "core/html/events/ancestor_chain.h"
#include "core/html/events/animation_events.h"
#include "core/html/events/mouse_events.h"
#include "core/html/scroll/H5Scroll.h"

namespace orvane {
namespace {

// Fires a new Event at `element` alone. True when it was stopped.
template <class Event, class... Arguments>
bool fire_new_event(H5Element& element, std::string_view key, const Arguments&... arguments) {
    return element.has_listener(key) && element.fire_event(key, *make_event<Event>(arguments...));
}

// Script must not run in the middle of the animation step, so these events wait for the next update.
template <class Event>
void post_named_event(H5ElementTag& element, std::string_view key, std::string_view name) {
    H5Document* document = element.get_document();
    if (!document) return;
    document->add_end_frame_task(
        &element, key, [weak = WeakPtr<H5ElementTag>(&element), key, name = std::string(name)] {
            if (const ObjectPtr<H5ElementTag> target = weak.lock()) {
                fire_new_event<Event>(*target, key, target.get(), name, event_type_of(key));
            }
        });
}

// Leaves the part of `chain` that the pointer really enters or leaves: what does not also hold `related`.
void drop_shared_ancestors(AncestorChain& chain, const AncestorChain& related) {
    const auto innermost_shared =
        std::mismatch(chain.rbegin(), chain.rend(), related.rbegin(), related.rend()).first.base();
    chain.erase(innermost_shared, chain.end());
}

}  // namespace

bool H5ElementTag::on_mouse_move(int x, int y, H5Element* target) {
    return fire_new_event<MouseMoveEvent>(*this, "onmousemove", target, x, y);
}

bool H5ElementTag::on_mouse_down(int x, int y, uint32_t buttons, H5Element* target) {
    return fire_new_event<MouseDownEvent>(*this, "onmousedown", target, static_cast<int32_t>(buttons), x, y);
}

bool H5ElementTag::on_mouse_up(int x, int y, uint32_t buttons, H5Element* target) {
    return fire_new_event<MouseUpEvent>(*this, "onmouseup", target, static_cast<int32_t>(buttons), x, y);
}

bool H5ElementTag::on_wheel(float vertical, float horizontal) {
    const ObjectPtr<H5ElementTag> self(this);
    if (has_listener("onwheel")) {
        // Stopping a wheel event has no effect; preventing it lets the parent scroll instead.
        const auto event = make_event<WheelEvent>(this, horizontal, vertical);
        fire_event("onwheel", *event);
        if (event->defaultPrevented()) return false;
    }
    // An element that edits text only scrolls to follow its caret.
    if (!scroll_ || get_input_method() || !scroll_->on_wheel(vertical, horizontal)) return false;
    mark_need_update();
    return true;
}

bool H5ElementTag::fire_onmouseover(H5Element* related) {
    AncestorChain chain = ancestor_chain(this);
    const AncestorChain related_chain = ancestor_chain(related);
    bool changed = false;
    for (const auto& element : chain) {
        fire_new_event<ElementEvent>(*element, "onmouseover", this, "mouseover");
        if (!element->set_state("hover", true)) continue;
        element->find_styles_changes();
        changed = true;
    }
    drop_shared_ancestors(chain, related_chain);
    for (auto element = chain.rbegin(); element != chain.rend(); ++element) {
        (*element)->fire_event("onmouseenter");
    }
    return changed;
}

bool H5ElementTag::fire_onmouseout(H5Element* related) {
    AncestorChain chain = ancestor_chain(this);
    const AncestorChain related_chain = ancestor_chain(related);
    bool changed = false;
    for (const auto& element : chain) {
        fire_new_event<ElementEvent>(*element, "onmouseout", this, "mouseout");
        changed |= element->set_state("hover", false);
        changed |= element->set_state("active", false);
        element->find_styles_changes();
    }
    drop_shared_ancestors(chain, related_chain);
    for (const auto& element : chain) element->fire_event("onmouseleave");
    return changed;
}

bool H5ElementTag::on_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) {
    if (!has_listener(key)) return false;
    // Pages get the pointer turned and scaled into the element's axes, but not moved to its origin.
    const Point position = get_inverse_global_matrix().map_vector(
        {static_cast<float>(pointer.x), static_cast<float>(pointer.y)});
    return fire_new_event<MouseDragEvent>(*this, key, event_type_of(key), target, truncate_to_int(position.x),
                                          truncate_to_int(position.y), dragged);
}

bool H5ElementTag::on_touch(std::string_view key, TouchEvent& event) {
    return fire_event(key, event, Bubble::Yes);
}

bool H5ElementTag::on_key(KeyboardEvent& key) {
    const ObjectPtr<H5ElementTag> self(this);
    const auto event = make_event<KeyboardEvent>(key.target(), key.type(), key.key(), key.modifiers());
    if (key.type() == "keyup") return fire_event("onkeyup", *event, Bubble::Yes);
    if (key.type() != "keydown") return false;
    bool stopped = fire_event("onkeydown", *event, Bubble::Yes);
    stopped |= fire_event("onkeypress", *event, Bubble::Yes);
    if (event->defaultPrevented()) key.preventDefault();
    return stopped;
}

void H5ElementTag::on_transition_start(std::string_view property) {
    post_named_event<TransitionEvent>(*this, "ontransitionstart", property);
}

void H5ElementTag::on_transition_end(std::string_view property) {
    post_named_event<TransitionEvent>(*this, "ontransitionend", property);
}

void H5ElementTag::on_animation_start(std::string_view name) {
    post_named_event<AnimationEvent>(*this, "onanimationstart", name);
}

void H5ElementTag::on_animation_end(std::string_view name) {
    post_named_event<AnimationEvent>(*this, "onanimationend", name);
}

void H5ElementTag::on_animation_iteration(std::string_view name) {
    // Queueing allocates, which an endless animation that nobody listens to must not do.
    constexpr std::string_view kKey = "onanimationiteration";
    if (has_listener(kKey)) post_named_event<AnimationEvent>(*this, kKey, name);
}

}  // namespace orvane
