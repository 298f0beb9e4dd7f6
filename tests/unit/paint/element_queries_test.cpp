// What an element answers of its place among its siblings and of what moves its box.
#include "PaintTest.h"

namespace orvane::test {

class ElementQueries : public PaintTest {
protected:
    H5ElementTag& element(std::string_view id) { return *document().get_element_by_id(id)->as_tag(); }

    // e is at 10, 20 in p, which is at 100, 50 in the window and turns about its corner.
    static constexpr const char* kNested =
        "<div id=p style='position:absolute;left:100px;top:50px;transform-origin:0 0'>"
        "<div id=e style='position:absolute;left:10px;top:20px;width:40px;height:40px'></div></div>";
};

TEST_F(ElementQueries, TheFirstAndLastChildSkipOnlyText) {
    const struct {
        const char* markup;
        bool first, last;  // Of the element "c" in the div "p".
    } cases[] = {
        {"<div id=p><span id=c></span></div>", true, true},
        {"<div id=p>before <span id=c></span> after</div>", true, true},
        {"<div id=p><b></b>text<span id=c></span></div>", false, true},
        {"<div id=p><span id=c></span>text<b></b></div>", true, false},
    };
    for (const auto& each : cases) {
        show(each.markup);
        const H5ElementTag& parent = element("p");
        EXPECT_EQ(parent.is_first_child(element("c")), each.first) << each.markup;
        EXPECT_EQ(parent.is_last_child(element("c")), each.last) << each.markup;
        // Asked of anything but its parent, the answer is no.
        EXPECT_FALSE(element("c").is_first_child(element("c"))) << each.markup;
    }
    // Markup keeps no comments, but a comment counts as a child.
    show("<div id=p><span id=c></span></div>");
    H5ElementTag& parent = element("p");
    parent.insertBefore(document().createComment("before").get(), &element("c"));
    EXPECT_FALSE(parent.is_first_child(element("c")));
    EXPECT_TRUE(parent.is_last_child(element("c")));
    parent.appendChild(document().createComment("after").get());
    EXPECT_FALSE(parent.is_last_child(element("c")));

    show("<div id=p>only text</div>");
    const H5Element& text = *element("p").get_first_child();
    EXPECT_FALSE(element("p").is_first_child(text));
    EXPECT_FALSE(text.is_last_child(text));
}

TEST_F(ElementQueries, OffsetsTransformsAndClipsMoveAnElement) {
    const struct {
        const char* style;
        bool moved;
    } cases[] = {
        {"", false},
        {"left:0;top:0", false},
        {"left:0.0000001px", false},
        {"left:0.001px", true},
        {"bottom:-2px", true},
        {"right:50%", true},
        {"position:absolute", true},
        {"position:fixed", false},
        {"overflow:hidden", true},
        {"overflow:scroll", true},
        {"transform:scale(1)", false},
        {"transform:translateX(1px)", true},
        {"transform:rotate(90deg)", true},
    };
    for (const auto& each : cases) {
        show(std::string("<div id=e style='") + each.style + "'><div id=inner></div>text</div>");
        EXPECT_EQ(element("e").is_offset_or_transformed(), each.moved) << each.style;
        // A child without a box of its own answers as its parent does.
        EXPECT_EQ(element("e").get_last_child()->is_offset_or_transformed(), each.moved) << each.style;
        EXPECT_FALSE(element("inner").is_offset_or_transformed()) << each.style;
    }
}

// Offsets of 0 count as offsets: on both sides they stretch an absolute box to its container, and one that
// script takes away again leaves the box to its content.
TEST_F(ElementQueries, OffsetsOfZeroStretchAnAbsoluteBox) {
    const struct {
        const char* style;
        const char* taken;  // the offset that script takes away then
        Rect stretched, after;
    } cases[] = {
        {"top:0;bottom:0;left:5px", "bottom", {5, 0, 0, 100}, {5, 0, 0, 0}},
        {"left:0;right:0;top:5px", "right", {0, 5, 200, 0}, {0, 5, 0, 0}},
        {"left:0;right:0;top:0;bottom:0", "left", {0, 0, 200, 100}, {200, 0, 0, 100}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.style);
        show(std::string("<div style='position:relative;width:200px;height:100px'>") +
             "<div id=e style='position:absolute;width:auto;height:auto;" + each.style + "'></div></div>");
        EXPECT_EQ(element("e").get_layout_box(), each.stretched);
        run(std::string("$('e').style.") + each.taken + " = '';");
        EXPECT_EQ(element("e").get_layout_box(), each.after);
    }
}

// Alike elements in windows of different sizes: what a viewport unit or a fixed element's percentage comes to
// is each window's own, in both orders.
TEST_F(ElementQueries, ViewportSizesAreEachWindowsOwn) {
    const char* const kPage =
        "<div id=v style='width:10vw;height:10vh'></div><div id=v2 style='width:10vw;height:10vh'></div>"
        "<div id=f style='position:fixed;width:50%;height:50%'></div>";
    const std::string kSizes =
        "['v', 'v2', 'f'].map((id) => { const r = document.getElementById(id).getBoundingClientRect();"
        " return r.width + 'x' + r.height; }).join(' ')";
    TestWindow& wide = host.create_window(800, 600);
    wide.load_html(kPage);
    TestWindow& narrow = host.create_window(400, 300);
    narrow.load_html(kPage);
    host.run_frames(3);
    EXPECT_EQ(wide.eval(kSizes), "80x60 80x60 400x300");
    EXPECT_EQ(narrow.eval(kSizes), "40x30 40x30 200x150");
    wide.destroy();
    TestWindow& wide_again = host.create_window(800, 600);
    wide_again.load_html(kPage);
    host.run_frames(3);
    EXPECT_EQ(wide_again.eval(kSizes), "80x60 80x60 400x300");
    narrow.destroy();
    wide_again.destroy();
}

// A point in the window maps into an element through the matrices of its latest layout, whether or not the
// element was asked for one before the change and whatever painted it in between.
TEST_F(ElementQueries, AWindowPointMapsThroughTheLatestLayout) {
    const struct {
        const char* change;
        int x, y;  // A point in the window, inside e after the change.
        int local_x, local_y;
    } cases[] = {
        {"", 130, 90, 20, 20},
        {"$('e').style.left = '30px'", 130, 90, 0, 20},
        {"$('e').style.transform = 'translate(-5px, 5px)'", 130, 90, 25, 15},
        {"$('p').style.transform = 'scale(2)'", 130, 100, 5, 5},
        {"$('p').style.transform = 'rotate(90deg)'", 70, 70, 10, 10},
        {"$('p').style.left = '200px'", 230, 90, 20, 20},
    };
    for (const bool asked_before : {true, false}) {
        for (const auto& each : cases) {
            show(kNested);
            // The hit test and the mapping ask for the inverse of the matrix that the paint has worked out.
            if (asked_before) {
                EXPECT_EQ(element("e").global_to_local({130, 90}), (IntPoint{20, 20}));
                EXPECT_EQ(document().element_from_point(130, 90), &element("e"));
            }
            run(each.change);
            EXPECT_EQ(element("e").global_to_local({each.x, each.y}), (IntPoint{each.local_x, each.local_y}))
                << each.change << (asked_before ? ", asked before" : "");
            EXPECT_EQ(document().element_from_point(each.x, each.y), &element("e"))
                << each.change << (asked_before ? ", asked before" : "");
        }
    }
}

// The window box bounds the element's box as its matrix maps it, whatever that matrix does.
TEST_F(ElementQueries, TheWindowBoxBoundsTheMappedBox) {
    const struct {
        const char* change;
        Rect box;
    } cases[] = {
        {"", {110, 70, 40, 40}},
        {"$('e').style.transform = 'translate(-5px, 5px)'", {105, 75, 40, 40}},
        {"$('e').style.width = '0'", {110, 70, 0, 40}},
        {"$('p').style.transform = 'scale(2)'", {120, 90, 80, 80}},
        {"$('p').style.transform = 'scale(-1, 1)'", {50, 70, 40, 40}},
        {"$('p').style.transform = 'scale(1, -1)'", {110, -10, 40, 40}},
        {"$('p').style.transform = 'rotate(90deg)'; $('e').style.height = '30px'", {50, 60, 30, 40}},
        {"$('p').style.transform = 'skewX(45deg)'", {130, 70, 80, 40}},
    };
    for (const auto& each : cases) {
        show(kNested);
        run(each.change);
        const Rect box = element("e").get_global_rect();
        const Rect& want = each.box;
        for (const auto& [got, expected] : {std::pair{box.x, want.x},
                                            {box.y, want.y},
                                            {box.width, want.width},
                                            {box.height, want.height}}) {
            EXPECT_NEAR(got, expected, 1e-3) << each.change;
        }
    }
}

}  // namespace orvane::test
