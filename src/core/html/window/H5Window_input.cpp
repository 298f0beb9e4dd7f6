// The host's keys and text on their way into the page.
#include "core/html/dom/H5ElementTag.h"
#include "core/html/forms/IInputMethod.h"
#include "core/html/window/H5Window.h"

namespace orvane {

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

}  // namespace orvane
