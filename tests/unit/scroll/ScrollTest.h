// A fixture with one scroll container, "list", 100 by 100 at the window's origin, and a mouse to move it.
#pragma once

#include "core/html/scroll/H5Scroll.h"
#include "unit/paint/PaintTest.h"

namespace orvane::test {

// Input goes through OvOnMouseEvent at a position remembered between calls, so press and wheel act
// wherever the last move or release left the pointer. show_list has to come first, as the
// accessors use the list without checking that it exists.
class ScrollTest : public PaintTest {
protected:
    static constexpr const char* kTall = "width:100px;height:2000px";
    static constexpr const char* kWide = "width:2000px;height:100px";
    static constexpr const char* kTallAndWide = "width:2000px;height:2000px";

    void show_list(const std::string& attributes = "", const std::string& content = kTall,
                   const std::string& style = "") {
        show("<div id=list " + attributes +
             " style='width:100px;height:100px;overflow:scroll;background-color:transparent;" + style +
             "'><div id=content style='background-color:transparent;" + content + "'></div></div>");
        // Starts the count of scroll events anew, so take_events covers this list alone.
        run("globalThis.events = 0; $('list').onscroll = () => ++events");
        // Puts the pointer in the middle of the list, where a wheel turn or a press will hit it.
        move_to(50, 50);
    }

    H5ElementTag& list() { return *document().get_body()->query_selector("#list"); }
    float top() { return list().get_scroll()->get_scroll_top(); }
    float left() { return list().get_scroll()->get_scroll_left(); }
    // Array elements are evaluated from left to right, so the old count is read before it is set
    // to 0.
    int take_events() { return std::stoi(window().eval("[events, events = 0][0]")); }
    bool is_idle() { return !document().get_body()->needs_update(); }

    // Each of these is followed by one frame.
    void move_to(int x, int y) {
        pointer_ = {x, y};
        send(0, false);
    }
    void move_by(int dx, int dy) { move_to(pointer_.x + dx, pointer_.y + dy); }
    void press() { send(OV_BUTTON_PRIMARY, true); }
    // Movement and release arrive as one event, with no separate move before the button goes up.
    void release(int dx = 0, int dy = 0) {
        pointer_ = pointer_ + IntPoint{dx, dy};
        send(OV_BUTTON_PRIMARY, false);
    }
    bool wheel(int vertical, int horizontal = 0) { return send(0, false, vertical, horizontal); }

private:
    bool send(uint32_t buttons, bool down, int vertical = 0, int horizontal = 0) {
        const bool handled =
            OvOnMouseEvent(window().handle, pointer_.x, pointer_.y, vertical, horizontal, buttons, down);
        // The result was taken before this frame, so it tells whether the event was handled, not
        // whether anything has scrolled yet.
        host.run_frames();
        return handled;
    }

    IntPoint pointer_;
};

}  // namespace orvane::test
