// The panel of timing statistics that a debug flag of the page's address shows over the page.
#include <gmock/gmock.h>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::StartsWith;

TEST(ProfilerPanel, IsCentredOverThePageWithTheWindowSizeAndThreeStatistics) {
    RecordingHost host;
    TestWindow& window = host.create_window(1280, 720);
    // The file is stored under its whole address, query included, and the query is what turns the
    // panel on.
    host.files["unity://ui/page.html?__showprofiler=1"] = "<body style='background-color:red'></body>";
    window.load_url("unity://ui/page.html?__showprofiler=1");
    host.run_frames(2);

    // The panel's box is the last rectangle drawn, so it lies over the page. Its 300 by 400 pixels
    // are centred: (1280 - 300) / 2 = 490 and (720 - 400) / 2 = 160.
    const OvDrawRectBuffer panel = window.records<OvDrawRectBuffer>().back();
    EXPECT_EQ(panel.rect.x, 490);
    EXPECT_EQ(panel.rect.y, 160);
    EXPECT_EQ(panel.rect.width, 300);
    EXPECT_EQ(panel.rect.height, 400);
    EXPECT_EQ(panel.color.a, 192);
    const std::vector<std::string> texts = window.texts();
    ASSERT_GE(texts.size(), 5u);
    // The panel's five lines are the last texts drawn. The times vary, so only the start of those
    // three is compared.
    const std::vector<std::string> last(texts.end() - 5, texts.end());
    EXPECT_THAT(last, testing::ElementsAre("Profile Info", "win: 1280 x 720", StartsWith("update  : "),
                                           StartsWith("paint   : "), StartsWith("drawDLG : ")));
    for (const OvDrawTextBuffer& text : window.records<OvDrawTextBuffer>()) {
        if (std::string_view(text.text, text.text_length).starts_with("update")) {
            EXPECT_EQ(text.box.y, 210);
        }
    }
}

}  // namespace
}  // namespace orvane::test
