// What a page sees as `opener` when that is another window. Each page has a script runtime of its own, so
// the other window's global object cannot be handed over; this stands in for it, and holds it weakly.
#pragma once

#include <string_view>

#include "core/script/ScriptBinding.h"

namespace orvane {

class H5Window;

class H5OpenerWindow final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(H5OpenerWindow);

    explicit H5OpenerWindow(H5Window& window);

    // Null once it is gone.
    H5Window* window() const { return window_.get(); }

private:
    void post_message(std::string_view text);

    WeakPtr<H5Window> window_;
    int32_t window_id_;
};

}  // namespace orvane
