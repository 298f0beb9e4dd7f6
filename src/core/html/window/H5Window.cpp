// The window's life cycle, the list of windows, its events and the services of the host's window.
#include "core/html/window/H5Window.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "common/public/NeverDestroyed.h"
#include "common/public/Profiler.h"
#include "core/helper/data/AssetMgr.h"
#include "core/helper/lifecycle/HtmlMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/HostCall.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5Element.h"
#include "core/html/events/GamepadEvent.h"
#include "core/html/mutation/MutationObserver.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5OpenerWindow.h"
#include "core/html/window/IKMDraw.h"
#include "core/html/window/IKMWindow.h"
#include "core/script/ElementEvent.h"
#include "core/script/ScriptState.h"

namespace orvane {
namespace {

// Every living window, the oldest first. Never destroyed, since a host may close windows while it exits.
std::vector<H5Window*>& window_list() {
    static NeverDestroyed<std::vector<H5Window*>> windows;
    return *windows;
}

// The main thread holds this while it changes the list, or anything else that find_requester() reads.
std::unique_lock<std::mutex> lock_requesters() {
    static NeverDestroyed<std::mutex> mutex;
    return std::unique_lock(*mutex);
}

// Opened host windows whose next page is yet to be made, with their openers.
std::map<uint32_t, uint32_t>& waiting_openers() {
    static NeverDestroyed<std::map<uint32_t, uint32_t>> openers;
    return *openers;
}

template <class Test>
H5Window* first_window(Test matches) {
    const auto found = std::ranges::find_if(window_list(), matches);
    return found == window_list().end() ? nullptr : *found;
}

H5Element* as_element(script::ScriptBinding& object) {
    return object.script_class().derives_from(H5Element::kScriptClass) ? static_cast<H5Element*>(&object)
                                                                       : nullptr;
}

}  // namespace

H5Window::H5Window() : location_(make_object<H5BrowserLocation>(*this)) {
    net_config_.user_agent = HtmlMgr::get_user_agent();
    const auto guard = lock_requesters();
    window_list().push_back(this);
    watch_gamepads();
}

H5Window::~H5Window() {
    TimeMgr::clear(this);
    const auto guard = lock_requesters();
    std::erase(window_list(), this);
    unwatch_gamepads();
}

bool H5Window::release() {
    // The page's last listeners need a window that is still alive, so this cannot wait for the destructor.
    if (ref_count() == 1 && script_state_) unload();
    return EventTarget::release();
}

H5Window* H5Window::find_window(uint32_t window_id) {
    return first_window([window_id](const H5Window* window) {
        return window_id == kAnyWindow || window->window_id_ == window_id;
    });
}

Requester H5Window::find_requester(uint32_t window_id) {
    const auto guard = lock_requesters();
    const H5Window* window = find_window(window_id);
    if (!window) return {HtmlMgr::get_user_agent()};
    return {window->net_config_.user_agent, window->net_config_.referer};
}

void H5Window::set_request_text(std::string NetConfig::*which, std::string_view text) {
    const auto guard = lock_requesters();
    net_config_.*which = text;
}

H5Window* H5Window::find_by_script_state(JSContext* ctx) {
    return first_window([ctx](const H5Window* window) { return ctx && window->get_script_context() == ctx; });
}

JSContext* H5Window::get_script_context() const {
    return script_state_ ? script_state_->context() : nullptr;
}

void H5Window::set_host_window(uint32_t window_id, uint32_t width, uint32_t height) {
    const auto guard = lock_requesters();
    window_id_ = window_id;
    inner_size_ = {width, height};
    if (const auto waiting = waiting_openers().find(window_id); waiting != waiting_openers().end()) {
        set_opener_id(waiting->second);
        waiting_openers().erase(waiting);
    }
}

void H5Window::set_opener_of(uint32_t window_id, uint32_t opener_id) {
    for (H5Window* window : window_list()) {
        if (window->window_id_ == window_id) window->set_opener_id(opener_id);
    }
    waiting_openers()[window_id] = opener_id;
}

void H5Window::forget_opener_of(uint32_t window_id) {
    waiting_openers().erase(window_id);
}

void H5Window::attach_host(IKMDraw* draw, IKMWindow* host_window) {
    // The unload under way still gives the page's fonts and textures back through them.
    host_leaving_ = unloading_ && !draw && !host_window;
    if (host_leaving_) return;
    draw_ = draw;
    host_window_ = host_window;
    if (draw_) draw_->query_texture_formats(capabilities_);
}

// ---- Teardown ----

// Destroyed from the last member to the first: no script value is released after its runtime, and the
// window outlives everything that points back at it.
struct H5Window::ClosedPage {
    ObjectPtr<H5Window> window;
    ObjectPtr<H5Document> document;
    std::unique_ptr<script::ScriptState> script_state;
};

void H5Window::unload() {
    if (unloading_) return;
    const ObjectPtr<H5Window> self(this);
    unloading_ = true;

    input_method_holder_ = {};
    close_page();
    on_unloading.emit();
    if (external_) external_->release_retained();
    leave_script_state();
    release_page();

    // Nothing that the page started may reach the next one.
    ++page_serial_;
    pending_loads_ = 0;
    gamepads_.clear();
    forget_image_waiters();
    clear_all_timers();
    TimeMgr::clear(this);
    clear_width_cache();
    if (Container* services = Container::get()) {
        services->asset_mgr().removeWindow(static_cast<int32_t>(window_id_));
    }

    unloading_ = false;
    if (host_leaving_) attach_host(nullptr, nullptr);
    on_unloaded.emit();
}

void H5Window::close_page() {
    if (document_) {
        document_->checkEndFrameTask();
        document_->on_unloading.emit();
        document_->change_focus_element(nullptr);
        fire_event("onbeforeunload", "beforeunload");
        fire_event("onclose", "close");
        script::set_global_property(get_script_context(), "document", JS_NULL);
        MutationObserver::deliver_window_records(*this);
        MutationObserver::disconnect_window_observers(*this);
    }
    forget_image_waiters();
    fire_event("onunload", "unload");
}

void H5Window::release_page() {
    if (document_) document_->close();
    auto page =
        std::make_shared<ClosedPage>(ClosedPage{this, std::move(document_), std::move(script_state_)});
    external_.reset();
    opener_.reset();
    // A host that closes the page from inside a callback has its script on the stack.
    HostCall::run_when_safe([page = std::move(page)]() mutable { page.reset(); });
}

// ---- Events ----

bool H5Window::fire_event(const char* key, ElementEvent& event) {
    OV_PROFILE_ZONE("orvane::H5Window::fire_event", key);
    return dispatch_event(key, event);
}

bool H5Window::fire_event(const char* key, std::string_view type) {
    return has_listener(key) && fire_event(key, *make_event<ElementEvent>(this, type));
}

void H5Window::receive_message(std::string_view text) {
    if (document_) fire_event("onmessage", *make_event<MessageEvent>(this, text, this));
}

void H5Window::fire_onerror(ErrorEvent& event) {
    fire_event("onerror", event);
}

void H5Window::notify_script_error(bool from_page_code, std::string_view text) {
    on_script_error.emit(text);
    if (host_window_) host_window_->report_script_error(from_page_code, text);
}

void H5Window::update_resolution(uint32_t width, uint32_t height) {
    inner_size_ = {width, height};
    if (document_) document_->set_viewport_size(static_cast<float>(width), static_cast<float>(height));
    fire_after_two_ticks("onresize", "resize");
}

void H5Window::set_screen_size(uint32_t width, uint32_t height) {
    screen_size_ = {width, height};
    // Pages expect the "on" in this event's type.
    fire_after_two_ticks("onscreenresize", "onscreenresize");
}

// A whole frame lies between the two ticks, so listeners find the page laid out for the new size.
void H5Window::fire_after_two_ticks(const char* key, const char* type) {
    const auto fire = for_this_page([key, type](H5Window& window) { window.fire_event(key, type); });
    TimeMgr::addEndFrameTask(
        for_this_page([fire](H5Window& window) { TimeMgr::addEndFrameTask(fire, &window); }), this);
}

// ---- The host's window ----

void H5Window::close() {
    if (host_window_) host_window_->close();
}

void H5Window::alert(std::string_view message) {
    if (host_window_) host_window_->alert(message);
}

bool H5Window::confirm(std::string_view message) {
    return host_window_ && host_window_->confirm(message);
}

std::string H5Window::prompt(std::string_view message, std::string_view default_text) {
    return host_window_ ? host_window_->prompt(message, default_text) : std::string();
}

void H5Window::move_by(int dx, int dy) {
    if (!host_window_) return;
    host_window_->move_by(dx, dy);
    drag_moved_ = true;
}

void H5Window::move_to(int x, int y) {
    if (!host_window_) return;
    host_window_->move_to(x, y);
    drag_moved_ = true;
}

void H5Window::resize_by(int dw, int dh) {
    if (host_window_) host_window_->resize_by(dw, dh);
}

void H5Window::resize_to(int width, int height) {
    if (host_window_) host_window_->resize_to(width, height);
}

void H5Window::scroll_by(int dx, int dy) {
    if (host_window_) host_window_->scroll_by(dx, dy);
}

void H5Window::scroll_to(int x, int y) {
    if (host_window_) host_window_->scroll_to(x, y);
}

void H5Window::set_window_pass(bool pass) {
    if (host_window_) host_window_->set_window_pass(pass);
}

void H5Window::set_window_priority(int priority) {
    if (host_window_) host_window_->set_window_priority(priority);
}

void H5Window::send_message_to_host(std::string_view text) {
    if (host_window_) host_window_->receive_page_message(text);
}

// ---- Elements named by `external` ----

bool H5Window::change_focus_element(script::ScriptBinding& object) {
    H5Element* element = as_element(object);
    if (element && document_) document_->change_focus_element(element);
    return element != nullptr;
}

bool H5Window::change_over_element(script::ScriptBinding& object) {
    H5Element* element = as_element(object);
    if (element && document_) document_->change_over_element(element);
    return element != nullptr;
}

}  // namespace orvane
