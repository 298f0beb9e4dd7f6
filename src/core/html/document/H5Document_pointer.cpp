// Which elements hear of the mouse and of touches, and in which order.
#include <algorithm>
#include <cmath>

#include "common/public/activity.h"
#include "common/public/number_util.h"
#include "core/html/document/H5Document.h"
#include "core/html/events/TouchEvent.h"
#include "core/html/events/ancestor_chain.h"
#include "core/html/scroll/H5Scroll.h"
#include "core/html/window/H5Window.h"

namespace orvane {
namespace {

// Offers an action to `start` and then to each of its ancestors. True when one of them took it.
template <class Offer>
bool offer_upwards(H5Element* start, Offer offer) {
    // Stops at the first element that takes the action, so the ancestors above it hear nothing. An
    // empty chain gives false.
    return std::ranges::any_of(ancestor_chain(start), [&](const auto& element) { return offer(*element); });
}

bool offer_drag(std::string_view key, IntPoint pointer, H5Element* target, H5Element* dragged) {
    // Each ancestor is told the original target, not itself, so a handler can see where the action
    // landed.
    return offer_upwards(
        target, [&](H5ElementTag& element) { return element.on_drag(key, pointer, target, dragged); });
}

template <class Test>
H5ElementTag* find_upwards(H5Element* start, Test matches) {
    // Follows the live parent pointers without holding the elements, so the test must not change
    // the tree. A null start gives null.
    H5ElementTag* element = start ? start->as_tag() : nullptr;
    while (element && !matches(*element)) element = element->get_parent_element();
    return element;
}

bool release_active_state(H5ElementTag& element) {
    const bool changed = element.set_state("active", false);
    element.find_styles_changes();
    return changed;
}

// The order here is the order in which one target hears of several phases in the same report.
constexpr std::pair<TouchPhase, std::string_view> kTouchKeys[] = {
    {TouchPhase::Began, "ontouchstart"},
    {TouchPhase::Moved, "ontouchmove"},
    {TouchPhase::Ended, "ontouchend"},
    {TouchPhase::Cancelled, "ontouchcancel"},
};

// One event for each phase that some point on `target` is in. True when there was any.
bool fire_touch_events(H5ElementTag& target, std::span<const TargetedTouch> touches) {
    bool fired = false;
    for (const auto& [phase, key] : kTouchKeys) {
        const auto is_concerned = [&target, wanted = phase](const TargetedTouch& touch) {
            return touch.target == &target && touch.point.phase == wanted;
        };
        // Each phase fires at most once for a target, however many points are in it. With one
        // finger moving and another lifted on the same element, it gets ontouchmove and then
        // ontouchend, and both events carry the whole list of touches.
        if (std::ranges::none_of(touches, is_concerned)) continue;
        target.on_touch(key, *make_event<TouchEvent>(event_type_of(key), &target, touches));
        fired = true;
    }
    return fired;
}

}  // namespace

// ---- Hovering ----

void H5Document::update_hover(IntPoint pointer) {
    // While nothing has changed, the same point finds the same element (see element_from_point), and no
    // state changes. A drag is offered every move.
    const Moment now{activity::count(), paints_};
    if (hover_settled_ && hover_settled_->pointer == pointer && hover_settled_->moment == now &&
        !drag_source_) {
        return;
    }
    // Forgotten before any listener runs, so a call that causes activity leaves nothing settled
    // and the next one tests again.
    hover_settled_.reset();
    hover_at(pointer);
    // A listener that ran may have changed the tree after it was counted.
    if (activity::count() == now.activity) hover_settled_ = SettledHover{pointer, now};
}

void H5Document::hover_at(IntPoint pointer) {
    const ObjectPtr<H5ElementTag> entered = element_from_point(pointer.x, pointer.y);
    const ObjectPtr<H5Element> left = hover_element_.lock();
    if (left && left != entered) left->fire_onmouseout(entered.get());
    if (!entered) return;

    const ObjectPtr<H5Element> source = drag_source_.lock();
    // The source itself or an ancestor must be draggable. A drag that only scrolls content sends
    // no drag events to the elements it passes.
    const bool dragging = find_upwards(source.get(), std::mem_fn(&H5ElementTag::get_draggable)) != nullptr;
    if (left == entered) {
        if (dragging) offer_drag("ondragover", pointer, entered.get(), source.get());
        return;
    }
    if (dragging) {
        // The new element hears ondragenter before the old one hears ondragleave.
        offer_drag("ondragenter", pointer, entered.get(), source.get());
        offer_drag("ondragleave", pointer, left.get(), source.get());
    }
    entered->fire_onmouseover(left.get());
    // Set after the mouseover event, so listeners of that event run while hover_element_ has not
    // yet been moved to the new element.
    hover_element_ = entered;
    show_cursor(entered->get_cursor());
}

bool H5Document::mouse_move(IntPoint pointer) {
    H5ElementTag* target = element_from_point(pointer.x, pointer.y);
    offer_upwards(target,
                  [&](H5ElementTag& element) { return element.on_mouse_move(pointer.x, pointer.y, target); });
    // Tells whether there was an element under the pointer, not whether a handler took the move.
    return target != nullptr;
}

bool H5Document::mouse_leave() {
    // Without this, a pointer that comes back to the same point would be taken as settled and
    // cause no hover events.
    hover_settled_.reset();
    H5Element* hovered = hover_element_.get();
    return hovered && hovered->fire_onmouseout(nullptr);
}

bool H5Document::scroll_at_hover(float vertical, float horizontal) {
    return offer_upwards(hover_element_.get(),
                         [&](H5ElementTag& element) { return element.on_wheel(vertical, horizontal); });
}

// ---- Pressing ----

bool H5Document::mouse_down(IntPoint pointer, uint32_t buttons) {
    // The target comes from the last hover, not from a hit test at this point, so update_hover has
    // to see the position first.
    H5Element* target = hover_element_.get();
    offer_upwards(target, [&](H5ElementTag& element) {
        return element.on_mouse_down(pointer.x, pointer.y, buttons, target);
    });
    return target != nullptr;
}

bool H5Document::press_at(IntPoint pointer) {
    if (!root_) return false;
    const bool changed = change_over_element(element_from_point(pointer.x, pointer.y));
    // hover_element_ is read only after change_over_element has returned, so the two calls cannot
    // be swapped freely.
    change_focus_element(hover_element_.get());
    return changed;
}

bool H5Document::mouse_up(IntPoint pointer, uint32_t buttons, bool click) {
    // Collected once and used for both the release and the click, so a mouse-up handler that moves
    // elements does not change who is offered the click.
    const AncestorChain chain = ancestor_chain(hover_element_.get());
    if (chain.empty()) return false;
    H5ElementTag* target = chain.front().get();
    const bool handled = std::ranges::any_of(chain, [&](const auto& element) {
        return element->on_mouse_up(pointer.x, pointer.y, buttons, target);
    });
    if (!click) return handled;

    bool changed = false;
    bool consumed = false;
    for (const auto& element : chain) {
        // The active state is released on the whole chain, while the click stops at its first
        // taker. If the second of three elements takes it, the third is not offered the click but
        // is still released.
        changed |= release_active_state(*element);
        consumed = consumed || element->on_click(target, pointer.x, pointer.y);
    }
    if (!consumed && window_ && window_->has_listener("onclick")) {
        window_->fire_event("onclick", *make_event<ElementEvent>(target, "click", pointer.x, pointer.y));
    }
    // With a click the result says whether an active state changed; without one it says whether a
    // handler took the release.
    return changed;
}

void H5Document::clear_active() {
    hover_settled_.reset();
    // Compared before active_element_ is reset. While the pointer is still on the active element,
    // the chain keeps its hover state.
    const bool pointer_left = hover_element_ != active_element_;
    for (const auto& element : ancestor_chain(active_element_.get())) {
        if (pointer_left) element->set_state("hover", false);
        release_active_state(*element);
    }
    active_element_.reset();
}

// ---- Dragging ----

bool H5Document::drag_move(IntPoint pointer, Point movement, uint32_t shake_threshold, bool released) {
    DragStep step{pointer, movement, false, released};
    if (!drag_source_) {
        // The longer axis counts, not the diagonal, and it must exceed the threshold: with a
        // threshold of 5, a movement of (4, 4) starts nothing and (6, 0) starts a drag. Once there
        // is a source, the threshold no longer applies.
        const float distance = std::max(std::abs(movement.x), std::abs(movement.y));
        if (distance <= static_cast<float>(shake_threshold)) return false;
        // Coordinates that add up to 0 stand for "no position".
        step.started = int64_t{pointer.x} + pointer.y != 0;
        if (step.started) drag_source_ = hover_element_;
    }

    const ObjectPtr<H5ElementTag> target = find_upwards(drag_source_.get(), [](H5ElementTag& element) {
        return element.can_scroll() || element.get_draggable();
    });
    // An element that can both scroll and be dragged is scrolled.
    const bool handled =
        target && (target->can_scroll() ? drag_content(*target, step) : drag_element(*target, step));
    // Reset last, because drag_element still passes the source along with ondrop.
    if (released) drag_source_.reset();
    return handled;
}

bool H5Document::drag_content(H5ElementTag& scrolled, const DragStep& step) {
    // The caller must have checked can_scroll, as drag_move does, since the scroll object is used
    // without a test.
    H5Scroll& scroll = *scrolled.get_scroll();
    const Point pointer{static_cast<float>(step.pointer.x), static_cast<float>(step.pointer.y)};
    if (step.started) scroll.begin_drag(pointer.x, pointer.y);
    // The movement is turned into the element's own space, so that scrolling follows the pointer
    // under a transform. The pointer position is passed on as it came.
    const Point movement = scrolled.get_inverse_global_matrix().map_vector(step.movement);
    return scroll.drag(pointer.x, pointer.y, movement.y, movement.x, step.released);
}

bool H5Document::drag_element(H5ElementTag& dragged, const DragStep& step) {
    // A single step can be both the start and the release; it then sends ondragstart, ondrag,
    // ondragend and ondrop in that order.
    if (step.started) offer_drag("ondragstart", step.pointer, &dragged, &dragged);
    bool handled = offer_drag("ondrag", step.pointer, &dragged, &dragged);
    if (!step.released) return handled;
    handled |= offer_drag("ondragend", step.pointer, &dragged, &dragged);
    // The drop is offered to the hovered element and its ancestors, unlike the events above, which
    // go to the dragged one.
    handled |= offer_drag("ondrop", step.pointer, hover_element_.get(), drag_source_.lock().get());
    return handled;
}

// ---- Touching ----

bool H5Document::route_touches(std::span<const TouchPoint> points) {
    // A touch stays with the element it began on, until it is lifted or no longer reported.
    const auto known = std::exchange(touch_targets_, {});
    std::vector<TargetedTouch> touches;
    std::vector<H5ElementTag*> targets;  // Each once; `touches` keeps them alive.
    for (const TouchPoint& point : points) {
        const auto entry = known.find(point.id);
        const bool is_known = entry != known.end();
        H5ElementTag* target = is_known
                                   ? entry->second.get()
                                   : element_from_point(truncate_to_int(point.x), truncate_to_int(point.y));
        // Points without a target are listed too, so each event shows all the touches of the
        // report.
        touches.push_back({point, target});
        if (!target) continue;
        // An unknown point is remembered only when it begins. One first seen while moving is sent
        // to the element under it and looked up again in the next report.
        if (is_known ? !point.is_lifted() : point.phase == TouchPhase::Began)
            touch_targets_[point.id] = target;
        if (std::ranges::find(targets, target) == targets.end()) targets.push_back(target);
    }

    bool fired = false;
    for (H5ElementTag* target : targets) fired |= fire_touch_events(*target, touches);
    return fired;
}

}  // namespace orvane
