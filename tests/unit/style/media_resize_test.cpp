// What a change of the window's size costs the cascade.
#include <gmock/gmock.h>

#include "core/html/style/selector_query.h"
#include "orvane/orvane.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

// Resizes one window back and forth across a 600px media query and checks both the width of a box
// and whether selectors were matched again. Each case starts from the size that the case before it
// left, so their order matters.
TEST(MediaResize, OnlyASizeThatChangesAListsResultMatchesTheRulesAgain) {
    RecordingHost host;
    TestWindow& window = host.show(
        "<html><head><style>.box { width: 20px } @media (max-width: 600px) { .box { width: 7px } }</style>"
        "</head><body><div class=box id=box></div><div class=box></div></body></html>");
    const auto width_after_resize = [&](uint32_t width) {
        OvSetResolution(window.handle, width, 600);
        OvUpdateResolution(window.handle, width, 600);
        host.run_frames(3);
        return window.eval("document.getElementById('box').getBoundingClientRect().width");
    };
    struct Case {
        uint32_t width;
        const char* box;
        bool matches;
    } cases[] = {{700, "20", false}, {500, "7", true}, {550, "7", false}, {800, "20", true}};
    // The counter is read before the resize, so its change covers the whole step. From 500 to 550
    // the query holds at both sizes and nothing is matched; at 800 it stops holding.
    for (const Case& each : cases) {
        const uint64_t before = selector_match_steps();
        EXPECT_EQ(width_after_resize(each.width), each.box) << each.width;
        EXPECT_EQ(selector_match_steps() != before, each.matches) << each.width;
    }
    EXPECT_THAT(host.take_problems(), testing::IsEmpty());
}

}  // namespace
}  // namespace orvane::test
