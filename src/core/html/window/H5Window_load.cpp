// Loading a page, and the resources and links of a page.
#include "common/public/Profiler.h"
#include "common/public/number_util.h"
#include "core/helper/data/DataStreamMgr.h"
#include "core/helper/services/Container.h"
#include "core/helper/services/INetSettings.h"
#include "core/html/css/H5StyleSheet.h"
#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/window/H5BrowserLocation.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMWindow.h"
#include "core/script/ScriptState.h"
#include "embedded/load_failed.html.h"
#include "platform/environment.h"

namespace orvane {
namespace {

// A flag at the very start of the text does not count.
bool has_url_flag(std::string_view text, std::string_view flag) {
    // Only the first occurrence is looked at. In "?--ov-force-sync=1" the flag is at position 1
    // and counts; alone it is at 0 and does not.
    const size_t position = text.find(flag);
    return position != text.npos && position > 0;
}

}  // namespace

void H5Window::read_debug_settings(const Uri& uri) {
    debug_settings_.image_load_delay_ms = parse_int(getEnv("OV_DEBUG_IMAGE_LOAD_DELAY"));
    // Once switched on, the profiler stays on for later addresses, while force_sync is decided
    // anew by each one.
    debug_settings_.show_profiler |= has_url_flag(uri.text, "__showprofiler=1");
    debug_settings_.force_sync = has_url_flag(uri.query, "--ov-force-sync=1");
}

void H5Window::LoadDocument1(Uri uri) {
    read_debug_settings(uri);
    if (auto* network = Container::instance().find_service<net::INetSettings>()) network->apply_env_config();
    Profiler::logOutput(("LoadDocument1 " + uri.text).c_str());
    // Set before any data arrives, so relative addresses resolve against the new page from here
    // on, even while the old one is still there.
    location_->set_url(uri);
    ext_config_ = uri.extConfig;
    on_load_started.emit(this, uri.text, 0);

    // Loads do not cancel each other: each builds its page on arrival, and the last to arrive stays.
    Container::instance().data_stream_mgr().load(
        window_id_, uri,
        [weak = WeakPtr<H5Window>(this)](ObjectPtr<DataStream> data, const Uri& from, int code) {
            // A pending load does not keep the window alive; if the window has gone, the data is
            // dropped.
            if (const ObjectPtr<H5Window> window = weak.lock()) {
                window->on_document_loaded(data.get(), std::string(from.text), code);
            }
        });
}

// Without data the built-in error page is loaded under the address that failed. Both outcomes end
// in on_load_finished, which passes on the loader's code.
void H5Window::on_document_loaded(const DataStream* data, const std::string& url, int code) {
    if (data) {
        Profiler::logOutput("LoadDocument2");
        load_document(*data, url);
    } else {
        show_error_page(url);
    }
    // The old page's unload handlers may have had the host close this one.
    if (is_left_by_host()) return;
    on_load_finished.emit(this, url, code);
    if (data) Profiler::logOutput("LoadDocument3");
}

// Has to be asked again after anything that can run the page's handlers, since those can make the
// host close the window or start another page.
bool H5Window::is_left_by_host() const {
    return !host_window_ || host_window_->is_replacing_page();
}

void H5Window::load_page_from_data(std::string_view bytes, std::string_view url) {
    load_document(*make_object<DataStream>(bytes), url);
}

void H5Window::show_error_page(std::string_view url) {
    load_page_from_data(kLoadFailedPage, url);
    // The context belongs to the page just loaded, so this comes after the load. There may be none
    // if load_document returned early.
    if (JSContext* ctx = get_script_context()) {
        script::ScriptVar::from(ctx, external_).setProperty("originUrl", url);
    }
}

// The order matters: the old page is unloaded first, then the script state is set up, and only
// then is the document made and filled. The window holds itself because handlers run on the way
// may drop the last other reference.
void H5Window::load_document(const DataStream& data, std::string_view url) {
    const ObjectPtr<H5Window> self(this);
    unload();
    // The host may have closed the page from inside one of its unload handlers, or asked for another.
    if (is_left_by_host()) return;
    setup_script();
    if (!script_state_) return;
    // Set again because loads can overlap: the page that arrives need not be the one LoadDocument1
    // was last asked for.
    location_->set_url(Uri(url));
    // Lets fire_load_events send "DOMContentLoaded" for the new page too.
    dom_content_loaded_fired_ = false;

    const ObjectPtr<H5Document> document = document_ = make_object<H5Document>(*this);
    // Made global before the content is loaded, so that scripts run during the load can find it.
    script::ScriptVar::globalObject(get_script_context()).setProperty("document", document);
    document->load(data, Container::instance().service<H5StyleSheet>(), url);

    // The presence of this entry is enough; its content is not read. Without "target-api",
    // target_api_ is left as it is.
    share_resource_ = document->find_meta(Atom("ShareResource")) != nullptr;
    if (const std::string* level = document->find_meta(Atom("target-api"))) {
        target_api_ = static_cast<uint32_t>(parse_int(*level));
    }
}

std::string H5Window::resolve_url(std::string_view url) {
    return location_->url().resolve(url);
}

// The completion is dropped if the requester has gone by then, but runs regardless when none was
// given. A null weak pointer looks the same in both cases, hence has_requester. The count is
// lowered either way, before the completion runs.
void H5Window::load_resource(std::string_view url, H5Element* requester, ResourceCompletion completion) {
    ++pending_loads_;
    const auto finish = [weak = WeakPtr<H5Element>(requester), has_requester = requester != nullptr,
                         completion](H5Window& window, ObjectPtr<DataStream> stream, const Uri& uri,
                                     int code) {
        --window.pending_loads_;
        const ObjectPtr<H5Element> element = weak.lock();
        if (element || !has_requester) completion(std::move(stream), uri, code);
    };
    Container::instance().data_stream_mgr().load(window_id_, Uri(resolve_url(url)), for_this_page(finish));
}

// Only the target "_system" goes to the host, and without a host window it does nothing. Any other
// target loads in this window, in place of the current page.
void H5Window::open_link(std::string_view url, H5ElementTag& link) {
    const std::string address = resolve_url(url);
    if (link.get_attribute("target"_atom) != "_system") {
        LoadDocument1(Uri(address));
    } else if (host_window_) {
        host_window_->open(address, false, {});
    }
}

}  // namespace orvane
