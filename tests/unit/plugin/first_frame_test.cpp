// The first frame of a page whose head links style sheets, with hosts that serve the files themselves.
#include <gmock/gmock.h>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;

// Loads pages by URL from a host that keeps its files in memory, and checks that the first
// submitted frame already has the styles linked in the head. The tests fill the host's file map,
// make a window and let frames_to_first_frame count frames up to the first submission; the records
// of that frame are then read from the window. The parameterised tests run once with sheets
// answered in a later frame and once with answers given inside the request. The last test measures
// how long a sheet that is not answered delays the page.
constexpr char kPageUrl[] = "unity://ui/page.html";
constexpr char kBoxSheet[] = "#box { width: 8px; height: 6px; background-color: red }";
constexpr char kTextSheet[] = "#box { color: blue }";

// The body argument goes after the box, so a link passed there stands outside the head; the last
// test relies on that difference.
std::string page_linking(std::string_view head, std::string_view body = "") {
    return "<html><head>" + std::string(head) + "</head><body><div id=\"box\">label</div>" +
           std::string(body) + "</body></html>";
}

std::string link_to(std::string_view href) {
    return "<link rel=\"stylesheet\" href=\"" + std::string(href) + "\">";
}

// Loads the page by URL and runs frames until one is submitted. The number of frames that took, or 0 when
// none came.
int frames_to_first_frame(RecordingHost& host, TestWindow& window) {
    OvLoadUrl(window.handle, kPageUrl);
    // The limit of 300 frames turns a page that stays unsubmitted into a result of 0 instead of an
    // endless loop.
    for (int frames = 1; frames <= 300; ++frames) {
        host.run_frames();
        if (window.submissions > 0) return frames;
    }
    return 0;
}

// A failed ASSERT leaves only this helper, so the calling test goes on after it. The size check
// protects rects[0].
void expect_styled_box(const TestWindow& window) {
    const auto rects = window.records<OvDrawRectBuffer>();
    ASSERT_EQ(rects.size(), 1u) << window.dump();
    EXPECT_EQ(rects[0].rect.width, 8);
    EXPECT_EQ(rects[0].color.r, 255);
}

enum class Answer { NextFrame, InsideTheRequest };

// The default host answers in the next frame; the other from inside request_load.
std::function<void(OvHostCallbacks&)> answering(Answer answer) {
    if (answer == Answer::NextFrame) return {};
    return [](OvHostCallbacks& table) {
        table.request_load = [](uint32_t, uint32_t loader, uint32_t request, const char* url) {
            const auto& files = RecordingHost::current().files;
            const auto file = files.find(url);
            // Returning false refuses the request, which is how missing.css fails in this mode.
            if (file == files.end()) return false;
            // The buffer points straight into the string held by the file map, so that entry has
            // to stay unchanged until the dispatch below returns.
            const OvHostBuffer buffer{const_cast<char*>(file->second.data()),
                                      static_cast<uint32_t>(file->second.size())};
            // The answer is delivered before request_load returns, so the loader is called back
            // while it is still making the request.
            OvDispatchCallback(loader, request, 0, &buffer);
            return true;
        };
    };
}

class FirstFrame : public testing::TestWithParam<Answer> {};

TEST_P(FirstFrame, WaitsForTheSheetsThatTheHeadLinks) {
    RecordingHost host(answering(GetParam()));
    // Each sheet sets a different property: box.css the size and background, text.css the text
    // colour. A frame painted after only one of them had arrived would fail one of the checks
    // below.
    host.files[kPageUrl] = page_linking(link_to("box.css") + link_to("text.css"));
    host.files["unity://ui/box.css"] = kBoxSheet;
    host.files["unity://ui/text.css"] = kTextSheet;
    TestWindow& window = host.create_window();
    ASSERT_NE(frames_to_first_frame(host, window), 0);
    expect_styled_box(window);
    const auto texts = window.records<OvDrawTextBuffer>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color.b, 255);
    EXPECT_EQ(texts[0].color.r, 0);

    // The hold ends with the page's first frame: what follows is kept as before.
    const int submitted = window.submissions;
    host.run_frames(20);
    EXPECT_EQ(window.submissions - submitted, 5);
}

TEST_P(FirstFrame, ASheetThatFailsReleasesItLikeOneThatArrived) {
    RecordingHost host(answering(GetParam()));
    // The missing sheet comes first, so its failure must not stop the one after it from being
    // applied.
    host.files[kPageUrl] = page_linking(link_to("missing.css") + link_to("box.css"));
    host.files["unity://ui/box.css"] = kBoxSheet;
    TestWindow& window = host.create_window();
    ASSERT_NE(frames_to_first_frame(host, window), 0);
    expect_styled_box(window);
}

INSTANTIATE_TEST_SUITE_P(Answered, FirstFrame, testing::Values(Answer::NextFrame, Answer::InsideTheRequest),
                         [](const auto& info) {
                             return info.param == Answer::NextFrame ? "NextFrame" : "InsideTheRequest";
                         });

TEST(FirstFrameHold, IsBoundedAndOnlyTheHeadsSheetsHoldIt) {
    // The host takes never.css and never answers.
    static decltype(OvHostCallbacks::request_load) serve;
    RecordingHost host([](OvHostCallbacks& table) {
        serve = table.request_load;
        table.request_load = [](uint32_t window, uint32_t loader, uint32_t request, const char* url) {
            // Returning true without dispatching an answer leaves never.css pending; other URLs go
            // on to the host's own function.
            return std::string_view(url).ends_with("never.css") || serve(window, loader, request, url);
        };
    });
    host.files["unity://ui/box.css"] = kBoxSheet;
    std::vector<std::string> texts;
    const auto frames_for = [&](const std::string& page) {
        host.files[kPageUrl] = page;
        TestWindow& window = host.create_window();
        const int frames = frames_to_first_frame(host, window);
        // The texts are copied out before the window is destroyed, so the last check can still
        // read them.
        texts = window.texts();
        window.destroy();
        return frames;
    };

    const int unlinked = frames_for(page_linking(""));
    ASSERT_NE(unlinked, 0);
    // The same unanswered sheet linked from the body must not cost a single frame more than the
    // page without links.
    EXPECT_EQ(frames_for(page_linking("", link_to("never.css"))), unlinked);
    const int held = frames_for(page_linking(link_to("box.css") + link_to("never.css")));
    EXPECT_NE(held, 0) << "a sheet that never comes holds the page for good";
    // The sheet has to delay the frame by more than ten frames, yet the result must not be 0, so
    // the hold ends within the helper's 300 frames.
    EXPECT_GT(held, unlinked + 10);
    EXPECT_THAT(texts, ElementsAre("label"));
}

}  // namespace
}  // namespace orvane::test
