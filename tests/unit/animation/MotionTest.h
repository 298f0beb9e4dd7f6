// A fixture whose clock moves only when the test says so. The element that moves has the id "a".
#pragma once

#include "unit/paint/PaintTest.h"

namespace orvane::test {

class MotionTest : public PaintTest {
protected:
    // "a" is a 20 by 20 box in a parent of 200 by 100.
    void show_box(const std::string& style, const std::string& sheet = "") {
        show("<style>" + sheet + "</style><div style='width:200px;height:100px'><div id=a style='" + style +
             "'></div></div>");
        run("globalThis.a = $('a')");
    }

    // Runs script, and then an update that takes no time.
    void change(const std::string& code) {
        EXPECT_THAT(window().eval(code), testing::Not(testing::StartsWith("threw")));
        advance(0);
    }

    void advance(float seconds) {
        OvUpdateWindow(window().handle, seconds);
        OvPaintWindow(window().handle);
    }

    // Whether the page stops asking for updates within a few frames that take no time.
    bool comes_to_rest() {
        for (int frame = 0; frame < 4; ++frame) advance(0);
        return !document().get_body()->needs_update();
    }

    H5ElementTag& box() { return *document().get_element_by_id("a")->as_tag(); }
    const H5CSSStyles& styles() { return box().get_styles(); }
    float width() { return box().get_layout_box().width; }
};

}  // namespace orvane::test
