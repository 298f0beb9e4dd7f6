// The host's mouse, touches, keys, text and gamepads on their way into the page. Handlers run inside these
// calls, so each holds the window and its document.
#include <algorithm>
#include <cmath>

#include "common/public/activity.h"
#include "common/public/number_util.h"
#include "core/helper/services/Container.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/events/GamepadEvent.h"
#include "core/html/events/KeyboardEvent.h"
#include "core/html/events/touch_point.h"
#include "core/html/forms/IInputMethod.h"
#include "core/html/window/H5Window.h"

namespace orvane {
namespace {

// How far from the press, along either axis, a release is still a click.
constexpr float kClickSlop = 10;

constexpr float kStickDeadZone = 0.1f;
constexpr int32_t kStickAxisX = 228;
constexpr int32_t kStickAxisY = 229;

IntPoint pointer_of(const MouseRecord& mouse) {
    return {truncate_to_int(mouse.position.x), truncate_to_int(mouse.position.y)};
}

ObjectPtr<H5ElementTag> focused_tag(const H5Document& document) {
    H5Element* element = document.get_focus_element();
    return element ? element->as_tag() : nullptr;
}

}  // namespace

// ---- Mouse and touches ----

bool H5Window::on_mouse_event(int x, int y, int wheel_vertical, int wheel_horizontal, uint32_t buttons,
                              bool pressed) {
    return process_mouse({{static_cast<float>(x), static_cast<float>(y)},
                          static_cast<float>(wheel_vertical),
                          static_cast<float>(wheel_horizontal),
                          pressed ? mouse_.buttons | buttons : mouse_.buttons & ~buttons});
}

bool H5Window::process_mouse(const MouseRecord& mouse) {
    const ObjectPtr<H5Window> self(this);
    const ObjectPtr<H5Document> document = document_;
    if (!document) return false;
    const MouseRecord previous = std::exchange(mouse_, mouse);
    // A move with no button held or changed and no wheel changes hover states and runs listeners at most,
    // and both count by themselves: the restyle that a state needs in the next update, and every entry into
    // script. The rest may change the page here.
    const bool wheel = mouse.wheel_vertical != 0 || mouse.wheel_horizontal != 0;
    if (mouse.buttons != 0 || previous.buttons != 0 || wheel || !on_mouse.empty()) activity::note();
    const Point movement = mouse.position - previous.position;
    const bool moved = movement != Point();
    const bool released = previous.is_pressed() && !mouse.is_pressed();

    bool handled = false;
    on_mouse.emit(this, mouse, handled);
    handled |= route_hover(*document, mouse, moved);
    if (previous.is_pressed() && (moved || released)) {
        handled |= document->drag_move(pointer_of(mouse), movement, drag_shake_threshold_, released);
    }
    if (wheel) {
        handled |= document->scroll_at_hover(mouse.wheel_vertical, mouse.wheel_horizontal);
    }
    if (mouse.is_pressed() && !previous.is_pressed()) handled |= route_press(*document, mouse);
    if (released) handled |= route_release(*document, mouse);
    return handled;
}

bool H5Window::route_hover(H5Document& document, const MouseRecord& mouse, bool moved) {
    // The first row and column of pixels are inside; the right and bottom edges are past the last ones.
    const auto [x, y] = mouse.position;
    const Rect window = get_client_rect();
    if (!(x >= 0 && x < window.width && y >= 0 && y < window.height)) return document.mouse_leave();
    document.update_hover(pointer_of(mouse));
    return moved && document.mouse_move(pointer_of(mouse));
}

bool H5Window::route_press(H5Document& document, const MouseRecord& mouse) {
    drag_moved_ = false;
    press_position_ = mouse.position;
    const bool hit = document.mouse_down(pointer_of(mouse), mouse.buttons);
    return document.press_at(pointer_of(mouse)) || hit;
}

bool H5Window::route_release(H5Document& document, const MouseRecord& mouse) {
    const Point travel = mouse.position - press_position_;
    const bool click = !drag_moved_ && std::abs(travel.x) <= kClickSlop && std::abs(travel.y) <= kClickSlop;
    const bool handled = document.mouse_up(pointer_of(mouse), mouse.buttons, click);
    if (!click) document.clear_active();
    return handled;
}

bool H5Window::on_touch_event(std::span<const TouchPoint> points) {
    const ObjectPtr<H5Window> self(this);
    const ObjectPtr<H5Document> document = document_;
    return document && document->route_touches(points.first(std::min(points.size(), kMaxTouchCount)));
}

// ---- Keys and text ----

bool H5Window::on_key_event(int32_t key_code, uint8_t modifiers, bool down) {
    const ObjectPtr<H5Window> self(this);
    const ObjectPtr<H5Document> document = document_;
    if (!document) return false;

    const char* key = down ? "onkeydown" : "onkeyup";
    // A key that no element has the focus for reaches the window's listeners alone, which count as script.
    if (const ObjectPtr<H5ElementTag> focused = focused_tag(*document)) {
        activity::note();
        focused->on_key(*make_event<KeyboardEvent>(focused.get(), event_type_of(key), key_code, modifiers));
    }
    // The window gets every key, whatever the element did with it.
    const auto event = make_event<KeyboardEvent>(this, event_type_of(key), key_code, modifiers);
    fire_event(key, *event);
    return event->hasHandled();
}

TextEntryResult H5Window::on_keyboard_input(std::string_view text, TextEntry entry) {
    activity::note();
    const ObjectPtr<H5Window> self(this);
    const ObjectPtr<H5Document> document = document_;
    const ObjectPtr<H5ElementTag> holder = input_method_holder_.lock();
    IInputMethod* input = holder ? holder->get_input_method() : nullptr;
    if (!input) return TextEntryResult::NoTarget;
    if (!document) return TextEntryResult::NoDocument;

    if (entry == TextEntry::Insert || entry == TextEntry::Replace) {
        input->input_text(text, entry == TextEntry::Replace);
    } else if (entry == TextEntry::Commit) {
        input->commit_text(text);
    } else {
        const ObjectPtr<H5ElementTag> focused = focused_tag(*document);
        if (IInputMethod* edited = focused ? focused->get_input_method() : nullptr) {
            edited->set_input_finished(true);
        }
        input->commit_text(text);
        document->change_focus_element(nullptr);
    }
    return TextEntryResult::Done;
}

bool H5Window::show_input_method(H5ElementTag& element) {
    IInputMethod* input = element.get_input_method();
    if (!host_window_ || !input) return false;

    // The host may answer with text, or close the window, before it returns.
    const ObjectPtr<H5Window> self(this);
    const WeakPtr<H5ElementTag> holder(&element);
    const uint32_t caret = input->get_selection_start();
    // Hosts expect the caret in both positions, whatever is selected.
    const bool shown =
        host_window_->show_input_method({input->get_keyboard_type(), input->get_text_buffer(),
                                         input->get_placeholder(), caret, caret, input->get_input_rect()});
    if (shown) input_method_holder_ = holder;
    return shown;
}

bool H5Window::hide_input_method() {
    const ObjectPtr<H5Window> self(this);
    const bool hidden = host_window_ && host_window_->hide_input_method();
    if (hidden) input_method_holder_ = {};
    return hidden;
}

// ---- Gamepads ----

bool H5Window::on_gamepad_event(const GamepadReading& reading) {
    activity::note();
    if (!document_) return false;
    const ObjectPtr<H5Window> self(this);
    const ObjectPtr<Gamepad> gamepad = Container::instance().service<GamepadMgr>().get_gamepad(reading.index);
    const auto event = make_event<GamepadEvent>(this, "GamepadKey", reading, script_gamepad(*gamepad));
    // Pages listen for input under this name; nothing tells them of a connection.
    fire_event("ongamepadconnected", *event);
    if (event->hasHandled() && !event->defaultPrevented()) return true;

    if (reading.key != kStickAxisX && reading.key != kStickAxisY) return false;
    float& axis = reading.key == kStickAxisX ? stick_.x : stick_.y;
    axis = std::abs(reading.axis) > kStickDeadZone ? reading.axis : 0;
    return true;
}

void H5Window::scroll_with_stick(H5Document& document) {
    if (stick_ != Point()) document.scroll_at_hover(stick_.y, -stick_.x);
}

ObjectPtr<H5Gamepad> H5Window::script_gamepad(Gamepad& gamepad) {
    ObjectPtr<H5Gamepad>& known = gamepads_[&gamepad];
    if (!known) known = make_object<H5Gamepad>(gamepad);
    return known;
}

void H5Window::watch_gamepads() {
    gamepad_listener_id_ = Container::instance().service<GamepadMgr>().disconnected_signal.connect(
        [weak = WeakPtr<H5Window>(this)](Gamepad& gamepad) {
            if (const ObjectPtr<H5Window> window = weak.lock()) window->on_gamepad_disconnected(gamepad);
        });
}

void H5Window::unwatch_gamepads() {
    const Container* services = Container::get();
    if (GamepadMgr* gamepads = services ? services->find_service<GamepadMgr>() : nullptr) {
        gamepads->disconnected_signal.disconnect(gamepad_listener_id_);
    }
}

void H5Window::on_gamepad_disconnected(Gamepad& gamepad) {
    const auto event =
        make_event<GamepadEvent>(this, "GamepadDisconnected", GamepadReading(), script_gamepad(gamepad));
    gamepads_.erase(&gamepad);
    fire_event("ongamepaddisconnected", *event);
}

}  // namespace orvane
