/*
 * Lets a page message its opener through a weak link, with receive_message run inside the call
 * itself.
 */
#include "core/html/window/H5OpenerWindow.h"

#include "core/html/window/H5Window.h"
#include "core/script/ClassBuilder.h"

namespace orvane {

OV_BIND_CLASS(H5OpenerWindow, script::ScriptBinding, "H5OpenerWindow") {
    members.accessor<&H5OpenerWindow::window_id_>("id").method<&H5OpenerWindow::post_message>("postMessage");
}

// The id is copied here, so script can read it after the window is gone.
H5OpenerWindow::H5OpenerWindow(H5Window& window)
    : window_(&window), window_id_(static_cast<int32_t>(window.get_window_id())) {}

void H5OpenerWindow::post_message(std::string_view text) {
    if (const ObjectPtr<H5Window> window = window_.lock()) window->receive_message(text);
}

}  // namespace orvane
