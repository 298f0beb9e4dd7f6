// What `open` returns: a handle on another window of the host, which it knows by id alone. Its operations do
// nothing until the host has reported that id, and while no window has it.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/script/EventTarget.h"

namespace orvane {

class H5Window;

class H5ChildWindow final : public EventTarget {
public:
    OV_SCRIPT_CLASS(H5ChildWindow);

    // Asks the host for a window that shows `url`; with `replace` it is the opener's own, and the handle
    // stays without an id. Null when the opener has no host window.
    static ObjectPtr<H5ChildWindow> open(H5Window& opener, std::string_view url, bool replace);

private:
    static constexpr uint32_t kUnknownId = UINT32_MAX;

    ObjectPtr<H5Window> window() const;

    void close();
    // The page gets it at the end of the next plug-in tick.
    void post_message(std::string_view text);
    void resize_to(int width, int height);
    void move_to(int x, int y);

    uint32_t window_id_ = kUnknownId;
};

}  // namespace orvane
