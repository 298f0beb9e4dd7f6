// What an element answers of its place among its siblings and of what moves its box.
#include "PaintTest.h"

namespace orvane::test {

class ElementQueries : public PaintTest {
protected:
    H5ElementTag& element(std::string_view id) { return *document().get_element_by_id(id)->as_tag(); }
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

}  // namespace orvane::test
