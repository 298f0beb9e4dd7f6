// How the elements rewrite their sources for the module: local files as paths, or for the host's file
// delegate.
#include <gmock/gmock.h>

#include <orvane/orvane.h>

#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

// The source is pasted into a single-quoted script string, so it must not hold a quote or a
// backslash. The element is never added to the document; reading src back gives the rewritten
// value.
std::string source_after(TestWindow& window, const std::string& tag, const std::string& source) {
    return window.eval("var e = document.createElement('" + tag + "'); e.src = '" + source + "'; e.src");
}

TEST(MediaSources, LocalFilesBecomePaths) {
    RecordingHost host;
    TestWindow& window = host.show("<body></body>");
    // The slash before a drive letter goes, in either case, while the one that begins a plain
    // absolute path stays. A relative name is resolved against the page's folder, and an empty
    // source stays empty.
    const struct {
        const char* source;
        const char* stored;
    } kCases[] = {
        {"file:///home/a.mp4", "/home/a.mp4"}, {"file:///C:/a.mp4", "C:/a.mp4"},
        {"file:///c:/a.mp4", "c:/a.mp4"},      {"http://example.test/a.mp4", "http://example.test/a.mp4"},
        {"clip.mp4", "unity://ui/clip.mp4"},   {"", ""},
    };
    for (const char* tag : {"video", "audio"}) {
        for (const auto& row : kCases)
            EXPECT_EQ(source_after(window, tag, row.source), row.stored) << row.source;
    }
}

TEST(MediaSources, TheFileDelegateTakesAllButHttp) {
    RecordingHost host;
    int values[4];
    // The four addresses merely have to be non-null to switch the delegate on. A null first one,
    // further down, switches it off again for the same window.
    OvInitVideoDelegate(&values[0], &values[1], &values[2], &values[3]);
    TestWindow& window = host.show("<body></body>");
    EXPECT_EQ(source_after(window, "video", "clip.mp4"), "ijksegment:orvane:unity://ui/clip.mp4");
    EXPECT_EQ(source_after(window, "audio", "file:///home/a.mp4"), "ijksegment:orvane:file:///home/a.mp4");
    EXPECT_EQ(source_after(window, "video", "https://example.test/a.mp4"), "https://example.test/a.mp4");
    EXPECT_EQ(source_after(window, "video", ""), "");
    OvInitVideoDelegate(nullptr, &values[1], &values[2], &values[3]);
    EXPECT_EQ(source_after(window, "video", "clip.mp4"), "unity://ui/clip.mp4");
}

}  // namespace
}  // namespace orvane::test
