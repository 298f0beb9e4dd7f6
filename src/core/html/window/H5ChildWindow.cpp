/*
 * Opens a window through the host and forwards script calls to it by id. open returns a handle,
 * the host's callback fills in its window_id_, and each later call looks the window up again
 * through window().
 */
#include "core/html/window/H5ChildWindow.h"

#include "core/helper/time/TimeMgr.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMWindow.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(H5ChildWindow, EventTarget, "H5ChildWindow") {
    members.method<&H5ChildWindow::close>("close")
        .method<&H5ChildWindow::post_message>("postMessage")
        .method<&H5ChildWindow::resize_to>("resizeTo")
        .method<&H5ChildWindow::move_to>("moveTo");
}

ObjectPtr<H5ChildWindow> H5ChildWindow::open(H5Window& opener, std::string_view url, bool replace) {
    IKMWindow* host_window = opener.get_host_window();
    if (!host_window) return nullptr;

    const auto handle = make_object<H5ChildWindow>();
    // Both captures are weak, so a pending answer keeps neither the handle nor the opener alive.
    const auto on_opened = [weak = WeakPtr<H5ChildWindow>(handle),
                            parent = WeakPtr<H5Window>(&opener)](int64_t id) {
        // 0 is the host's refusal. The page opened has its opener even when no one kept the handle.
        if (parent && id > 0 && id < kUnknownId)
            H5Window::set_opener_of(static_cast<uint32_t>(id), parent->get_window_id());
        if (const ObjectPtr<H5ChildWindow> child = weak.lock()) child->window_id_ = static_cast<uint32_t>(id);
    };
    host_window->open(opener.resolve_url(url), replace, on_opened);
    return handle;
}

// The strong pointer keeps the window alive while the caller works on it.
ObjectPtr<H5Window> H5ChildWindow::window() const {
    return window_id_ == kUnknownId ? nullptr : H5Window::find_window(window_id_);
}

void H5ChildWindow::close() {
    if (const auto opened = window()) opened->close();
}

void H5ChildWindow::post_message(std::string_view text) {
    const auto opened = window();
    if (!opened) return;
    // The text is copied, since the view need not outlast this call while the task runs later.
    const auto deliver = [text = std::string(text)](H5Window& receiver) { receiver.receive_message(text); };
    TimeMgr::addEndFrameTask(opened->for_this_page(deliver), opened.get());
}

// A call that finds no window is dropped, not kept for when the id arrives.
void H5ChildWindow::resize_to(int width, int height) {
    if (const auto opened = window()) opened->resize_to(width, height);
}

void H5ChildWindow::move_to(int x, int y) {
    if (const auto opened = window()) opened->move_to(x, y);
}

}  // namespace orvane
