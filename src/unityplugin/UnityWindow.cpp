#include "unityplugin/UnityWindow.h"

#include <bit>

#include "common/public/Profiler.h"
#include "core/helper/data/AssetMgr.h"
#include "core/helper/data/Uri.h"
#include "core/helper/services/Container.h"
#include "core/helper/tasks/AsynQueue.h"
#include "core/html/document/H5Document.h"
#include "core/html/window/H5Window.h"
#include "core/script/ScriptState.h"

namespace orvane::unityPlugin {
namespace {

// How often a frame is submitted again after the one that changed.
constexpr int kSubmittedRepeats = 5;

}  // namespace

UnityWindow::UnityWindow(uint32_t host_id)
    : host_id_(host_id), info_(new (host_allocate(sizeof(WindowInfo))) WindowInfo()) {}

UnityWindow::~UnityWindow() {
    close_page();
    getHostCallbacks().host_free(info_);
}

ObjectPtr<H5Window> UnityWindow::page() const {
    return page_;
}

void UnityWindow::close_page() {
    // The page stays reachable while it unloads, and the host may load yet another from a callback.
    while (const ObjectPtr<H5Window> page = page_) {
        page->unload();
        // Closed from inside one of its unload handlers, the page keeps this window until that unload ends.
        if (page->is_unloading()) HostCall::run_when_safe([window = ObjectPtr<UnityWindow>(this)] {});
        page->attach_host(nullptr, nullptr);
        if (page_ == page) page_.reset();
    }
}

void UnityWindow::destroy_for_host() {
    // From inside a callback, whatever made it is still at work on the page. The host has let go of the
    // window, so the frames that it finishes meanwhile are not submitted.
    leaving_ = true;
    H5Window::forget_opener_of(host_id_);
    ++waiting_requests_;
    HostCall::run_when_safe([window = ObjectPtr<UnityWindow>(this)] {
        --window->waiting_requests_;
        if (std::exchange(window->destroyed_, true)) return;
        window->close_page();
        window->release();
    });
}

ObjectPtr<H5Window> UnityWindow::replace_page() {
    close_page();
    if (destroyed_) return nullptr;
    page_ = make_object<H5Window>();
    page_->set_host_window(host_id_, resolution_.width, resolution_.height);
    page_->attach_host(this, this);

    page_->on_script_created.connect(
        [id = host_id_](H5Window*, script::ScriptState*) { getHostCallbacks().script_created(id); });
    page_->on_load_finished.connect([id = host_id_](H5Window*, const std::string& url, int code) {
        getHostCallbacks().page_loaded(id, HostText(url).c_str(), code);
    });
    page_->on_script_closing.connect(
        [id = host_id_](H5Window*, script::ScriptState*) { getHostCallbacks().script_destroyed(id); });
    return page_;
}

void UnityWindow::load_url(std::string_view url) {
    // Parsed first: the text may belong to the page that is about to close.
    ++waiting_requests_;
    HostCall::run_when_safe([window = ObjectPtr<UnityWindow>(this), uri = Uri(url)] {
        --window->waiting_requests_;
        if (const ObjectPtr<H5Window> page = window->replace_page()) page->LoadDocument1(uri);
    });
}

void UnityWindow::load_page_from_data(std::string_view bytes, std::string_view url) {
    ++waiting_requests_;
    HostCall::run_when_safe(
        [window = ObjectPtr<UnityWindow>(this), bytes = std::string(bytes), url = std::string(url)] {
            --window->waiting_requests_;
            if (const ObjectPtr<H5Window> page = window->replace_page())
                page->load_page_from_data(bytes, url);
        });
}

void UnityWindow::update(float dt) {
    const ObjectPtr<H5Window> page = page_;
    if (!page) return;
    if (const ScriptExternal* external = page->get_external()) info_->use_atlas = external->get_use_atlas();
    page->tick(dt);
}

bool UnityWindow::on_touch_event(TouchPoint point) {
    const ObjectPtr<H5Window> page = page_;
    if (!page) return false;
    touches_.UpdateTouchEvent(point);
    const bool handled = page->on_touch_event(touches_.points());
    if (point.is_lifted()) touches_.RemoveTouch(point.id);
    return handled;
}

void UnityWindow::paint() {
    OV_PROFILE_ZONE("orvane::unityPlugin::UnityWindow::paint", "UnityWindow::paint");
    const ObjectPtr<H5Window> page = page_;
    if (!page) return;

    // The records of the last frame stand for this one when the page has not changed since it painted
    // them, and the frame hash with them.
    const bool keep = holds_whole_frame_ && page->keeps_last_paint();
    if (!keep) start_frame(page.get());
    const PaintResult result = page->Paint(PaintTarget(), keep);
    holds_whole_frame_ =
        result == PaintResult::Kept || (result == PaintResult::Painted && is_plain_frame() && !drew_vectors_);
    // A frame that throttling skips is not an empty frame: the host keeps showing the last one.
    if (result == PaintResult::Skipped || leaving_) return;

    if (std::exchange(last_frame_hash_, frame_hash()) != frame_hash()) {
        repeated_frames_ = 0;
    } else if (repeated_frames_ == kSubmittedRepeats) {
        return;
    } else {
        ++repeated_frames_;
    }
    submit_frame();
}

void UnityWindow::submit_frame() {
    OV_PROFILE_ZONE("orvane::unityPlugin::UnityWindow::paint", "unityProxy.sendCmds");
    info_->commands = commands().data();
    info_->command_count = static_cast<uint32_t>(commands().size());
    getHostCallbacks().submit_frame(host_id_);
}

void UnityWindow::update_memory() {
    info_->worker_task_count = static_cast<uint32_t>(AsynQueue::getTaskCount());
    info_->asset_memory = Container::instance().asset_mgr().getTotalSize();
    if (JSContext* ctx = page_ ? page_->get_script_context() : nullptr) {
        JSMemoryUsage usage;
        JS_ComputeMemoryUsage(JS_GetRuntime(ctx), &usage);
        info_->script_memory = std::bit_cast<OvScriptMemory>(usage);
    }
}

void UnityWindow::set_default_font(std::string_view name, uint32_t size) {
    default_font_name_ = name;
    default_font_size_ = size;
}

void UnityWindow::update_resolution(uint32_t width, uint32_t height) {
    if (page_) page_->update_resolution(width, height);
}

void UnityWindow::set_screen_size(uint32_t width, uint32_t height) {
    if (page_) page_->set_screen_size(width, height);
}

void UnityWindow::invalidate_font_char_cache() {
    if (!page_) return;
    page_->clear_width_cache();
    if (H5Document* document = page_->get_document()) document->measure_text_again();
}

}  // namespace orvane::unityPlugin
