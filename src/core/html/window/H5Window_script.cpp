// A page's script world: the window as the global object, the other globals, and the prelude.
#include <cmath>

#include "common/public/string_util.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/INetSettings.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/canvas/H5ElementCanvas.h"
#include "core/html/devtools/H5Devtools.h"
#include "core/html/devtools/profile_hook.h"
#include "core/html/document/H5Document.h"
#include "core/html/document/H5ElementLink.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/dom/structural_elements.h"
#include "core/html/forms/H5ElementInput.h"
#include "core/html/forms/H5ElementTextArea.h"
#include "core/html/media/H5ElementAudio.h"
#include "core/html/media/H5ElementImage.h"
#include "core/html/media/H5ElementVideo.h"
#include "core/html/style/CSSStyleDeclaration.h"
#include "core/html/style/element_style.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5ChildWindow.h"
#include "core/html/window/H5OpenerWindow.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMWindow.h"
#include "core/script/ClassBuilder.h"
#include "core/script/ScriptState.h"
#include "core/script/module_loader.h"
#include "embedded/prelude.mjs.h"

namespace orvane {
namespace {

using script::ScriptVar;

struct ClassAlias {
    const char* alias;
    const script::ClassInfo* info;
};

// The names by which pages also know these classes, in the order in which they are put on the global object.
const ClassAlias kClassAliases[] = {
    {"HTMLDocument", script::class_of<H5Document>()},
    {"HTMLElement", script::class_of<H5Element>()},
    {"HTMLAudioElement", script::class_of<H5ElementAudio>()},
    {"HTMLCanvasElement", script::class_of<H5ElementCanvas>()},
    {"HTMLDivElement", script::class_of<H5ElementDiv>()},
    {"HTMLImageElement", script::class_of<H5ElementImage>()},
    {"HTMLInputElement", script::class_of<H5ElementInput>()},
    {"HTMLLinkElement", script::class_of<H5ElementLink>()},
    {"HTMLTextAreaElement", script::class_of<H5ElementTextArea>()},
    {"HTMLVideoElement", script::class_of<H5ElementVideo>()},
};

// For functions that are no members of the window's class. A context never outlives its window.
H5Window& calling_window(JSContext* ctx) {
    return *static_cast<H5Window*>(script::get_script_host(ctx));
}

ObjectPtr<CSSStyleDeclaration> get_computed_style(JSContext* ctx, H5Element* element,
                                                  script::ScriptBinding* pseudo) {
    if (element) return CSSStyleDeclaration::create(element->as_tag(), pseudo);
    script::throw_error(ctx, "parameter 1 is not of type 'Element'");
    return nullptr;
}

void post_own_message(H5Window& window, std::string_view text) {
    if (window.get_host_window()) window.receive_message(text);
}

// Hosts have no use for the name and the features.
ObjectPtr<H5ChildWindow> open_child_window(H5Window& window, std::string_view url, std::string_view /*name*/,
                                           std::string_view /*features*/, bool replace) {
    return H5ChildWindow::open(window, url, replace);
}

void set_source_map(H5Window& window, bool enabled) {
    if (script::ScriptState* state = window.get_script_state()) state->use_source_map = enabled;
}

// A delay that a page computes may come out negative, and is then due at once. Any other converts as an
// unsigned number does.
uint32_t timer_delay(double milliseconds) {
    if (!(milliseconds > 0) || !std::isfinite(milliseconds)) return 0;
    return static_cast<uint32_t>(std::fmod(std::trunc(milliseconds), 0x1p32));
}

template <uint32_t (H5Window::*Start)(ScriptVar, uint32_t)>
uint32_t start_timer(H5Window& window, ScriptVar callback, double delay_ms) {
    return (window.*Start)(std::move(callback), timer_delay(delay_ms));
}

void do_nothing() {}

// The host does not tell where on the screen its window is.
int screen_position() {
    return 0;
}

template <auto GetOffset>
int body_offset(H5Window& window) {
    const H5Document* document = window.get_document();
    const H5ElementTag* body = document ? document->get_body() : nullptr;
    return body ? (body->*GetOffset)() : 0;
}

}  // namespace

// A window reads back its own value, though the last one to set it decides for the whole process.
template <auto Setting, auto Apply>
void H5Window::bind_net_setting(script::ClassBuilder<H5Window>& members, std::string_view name) {
    using Value = std::remove_reference_t<decltype(NetConfig().*Setting)>;
    members.accessor<[](H5Window& window) { return window.net_config_.*Setting; },
                     [](H5Window& window, Value value) {
                         window.net_config_.*Setting = value;
                         auto* service = Container::instance().find_service<net::INetSettings>();
                         if (service) (service->*Apply)(value);
                     }>(name);
}

OV_BIND_CLASS(H5Window, EventTarget, "H5Window") {
    members.global_class()
        .event_handlers({"onerror", "onload", "onunload", "onbeforeunload", "onclose", "onmessage", "onclick",
                         "ongamepadconnected", "ongamepaddisconnected"})
        .method<&H5Window::add_listener>("addEventListener")
        .method<&post_own_message>("postMessage")
        .method<&open_child_window>("open")
        .method<&H5Window::close>("close")
        .method<&H5Window::alert>("alert")
        .method<&do_nothing>("blur")
        .method<&H5Window::confirm>("confirm")
        .method<&H5Window::prompt>("prompt")
        .method<&do_nothing>("focus")
        .method<&H5Window::request_animation_frame>("requestAnimationFrame")
        .method<&H5Window::cancel_animation_frame>("cancelAnimationFrame")
        .method<&start_timer<&H5Window::set_interval>>("setInterval")
        .method<&H5Window::clear_timer>("clearInterval")
        .method<&start_timer<&H5Window::set_timeout>>("setTimeout")
        .method<&H5Window::clear_timer>("clearTimeout")
        .method<&H5Window::move_by>("moveBy")
        .method<&H5Window::move_to>("moveTo")
        .method<&H5Window::resize_by>("resizeBy")
        .method<&H5Window::resize_to>("resizeTo")
        .method<&H5Window::scroll_by>("scrollBy")
        .method<&H5Window::scroll_to>("scrollTo")
        .method<&get_computed_style>("getComputedStyle")
        .method<&do_nothing>("profileJS")
        .method<&set_source_map>("setSourceMap")
        .accessor<[](H5Window& window) { return window.repaint_.interval; },
                  [](H5Window& window, int32_t interval) { window.repaint_.interval = interval; }>(
            "repaintInterval")
        .accessor<[](H5Window& window) { return static_cast<int32_t>(window.window_id_); }>("id")
        .accessor<&H5Window::location_>("location")
        .accessor<&H5Window::location_>("history")
        .accessor<&H5Window::location_>("performance")
        .accessor<[](H5Window& window) { return window.inner_size_.width; }>("innerWidth")
        .accessor<[](H5Window& window) { return window.inner_size_.height; }>("innerHeight")
        .accessor<&H5Window::get_opener>("opener")
        .accessor<&H5Window::target_api_>("targetApi")
        .accessor<&body_offset<&H5ElementTag::get_scroll_left>>("scrollX")
        .accessor<&body_offset<&H5ElementTag::get_scroll_top>>("scrollY")
        .accessor<&screen_position>("screenX")
        .accessor<&screen_position>("screenY");
    bind_net_setting<&NetConfig::protocol_version, &net::INetSettings::set_http_version>(members,
                                                                                         "httpVersion");
    bind_net_setting<&NetConfig::timeout, &net::INetSettings::set_net_timeout>(members, "netTimeout");
    bind_net_setting<&NetConfig::thread_mode, &net::INetSettings::set_thread_mode>(members, "netThreadMode");
    bind_net_setting<&NetConfig::encoding_mode, &net::INetSettings::set_encoding_mode>(members,
                                                                                       "netEncodingMode");
    bind_net_setting<&NetConfig::enable_poll, &net::INetSettings::set_enable_poll>(members, "netEnablePoll");
}

script::ScriptBinding* H5Window::get_opener() {
    H5Window* opener = find_window(opener_id_);
    if (!opener || opener == this) return opener;
    if (!opener_ || opener_->window() != opener) opener_ = make_object<H5OpenerWindow>(*opener);
    return opener_.get();
}

void H5Window::setup_script() {
    script_state_ = std::make_unique<script::ScriptState>(this);
    if (!script_state_->init()) return script_state_.reset();
    JSContext* ctx = script_state_->context();
    script::bind_global_object(ctx, *this);
    if (host_window_) external_ = host_window_->create_external();

    define_globals(ctx);
    script::declare_engine_module_globals(ctx);
    // An alias, like the class's own name, defines the class only when the page first reads it.
    for (const auto& [alias, info] : kClassAliases) script::declare_class_alias(ctx, alias, *info);
    script_state_->eval(kWindowPrelude, "<builtin.std>?line=0");

    on_script_created.emit(this, script_state_.get());
    Container::instance().sigOnScriptStateCreated.emit(this, script_state_.get());
}

void H5Window::define_globals(JSContext* ctx) {
    const ScriptVar screen = ScriptVar::newObject(ctx);
    script::define_property_getset<[](JSContext* caller) {
        return calling_window(caller).screen_size_.width;
    }>(ctx, screen.value(), "width");
    script::define_property_getset<[](JSContext* caller) {
        return calling_window(caller).screen_size_.height;
    }>(ctx, screen.value(), "height");

    const ScriptVar navigator = ScriptVar::newObject(ctx);
    script::define_property_getset<[](JSContext* caller) {
        return calling_window(caller).net_config_.user_agent;
    },
                                   [](JSContext* caller, std::string_view text) {
                                       calling_window(caller).set_request_text(&NetConfig::user_agent, text);
                                   }>(ctx, navigator.value(), "userAgent");

    const ScriptVar global = ScriptVar::globalObject(ctx);
    global.setProperty("screen", screen);
    global.setProperty("navigator", navigator);
    global.setProperty("external", external_);
    for (const char* name : {"window", "global", "self"}) global.setProperty(name, global);
    for (const char* name : {"isOrvani", "isOrvane"}) global.setProperty(name, true);
    global.setProperty("platform", "windows");
    global.setProperty("ovExtConfig", ext_config_);
    global.setProperty("startDevtools", script::new_function<[](JSContext* caller, std::string_view address) {
                           calling_window(caller).start_devtools(address);
                       }>(ctx));
    global.setProperty("setJSHook", script::new_function<[](JSContext* caller, script::ScriptVar on) {
                           calling_window(caller).set_js_hook(on.toBool());
                       }>(ctx));
    global.setProperty("setNetReferer", script::new_function<[](JSContext* caller, std::string_view text) {
                           calling_window(caller).set_request_text(&NetConfig::referer, text);
                       }>(ctx));
}

void H5Window::start_devtools(std::string_view address) {
    if (!devtools_) devtools_ = make_object<H5Devtools>(this, std::string(address).c_str());
}

void H5Window::set_js_hook(bool on) {
    TimeMgr::addEndFrameTask(for_this_page([on](H5Window& window) {
                                 if (JSContext* ctx = window.get_script_context())
                                     JS_SetProfileHook(ctx, on ? &profileJSHook : nullptr, 0, 0, &window);
                             }),
                             this);
}

void H5Window::leave_script_state() {
    if (!script_state_) return;
    on_script_closing.emit(this, script_state_.get());
    if (Container* services = Container::get())
        services->sigOnScriptStateDestroyed.emit(this, script_state_.get());
    clear_listeners();
    clear_all_timers();
    // These two serve the next page as well, and an object has a wrapper in one context only.
    detach();
    location_->detach();
}

}  // namespace orvane
