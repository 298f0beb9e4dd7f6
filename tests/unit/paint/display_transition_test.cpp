// The display-transition settings of a layout node, which are kept aside, by node.
#include <cstddef>
#include <memory>
#include <new>

#include "PaintTest.h"
#include "core/html/layout/H5CssLayout.h"

namespace orvane::test {
namespace {

class DisplayTransitions : public PaintTest {};

TEST_F(DisplayTransitions, StayWithTheirNodeAndLeaveWithIt) {
    show("<div id=a></div><div id=b></div>");
    H5Element& element = *document().get_element_by_id("a");
    H5CssLayout& first = *element.get_layout();
    const H5CssLayout& second = *document().get_element_by_id("b")->get_layout();
    EXPECT_FALSE(first.display_transition().is_set());

    H5CssDisplayTransition settings;
    settings.set = true;
    settings.rate = 0.5f;
    first.set_display_transition(settings);
    EXPECT_TRUE(first.display_transition().is_set());
    EXPECT_EQ(first.display_transition().rate, 0.5f);
    EXPECT_FALSE(second.display_transition().is_set());

    // A node made where a freed one lay starts without any.
    alignas(H5CssLayout) std::byte block[sizeof(H5CssLayout)];
    H5CssLayout* freed = new (block) H5CssLayout(element);
    freed->set_display_transition(settings);
    std::destroy_at(freed);
    const H5CssLayout* made = new (block) H5CssLayout(element);
    EXPECT_FALSE(made->display_transition().is_set());
    std::destroy_at(made);
    EXPECT_TRUE(first.display_transition().is_set());
}

}  // namespace
}  // namespace orvane::test
