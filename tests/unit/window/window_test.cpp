// The life of a page in its window, as the host sees it.
#include <gmock/gmock.h>

#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The markup stands before the script, so the script can look its elements up as it runs.
std::string page_with(const std::string& code, const std::string& markup = "") {
    return "<body>" + markup + "<script>" + code + "</script></body>";
}

}  // namespace

TEST(Window, NavigationClosesTheOldPageAndStartsTheNewOneAfresh) {
    RecordingHost host;
    host.files["unity://ui/late.js"] = "alert('late script of the old page')";
    host.files["unity://ui/next.html"] = page_with(R"(
        for (const type of ['DOMContentLoaded', 'load']) addEventListener(type, () => alert(type));)");
    // By the time unload runs the global document is null, so document_ keeps hold of it. The
    // timer and the two script elements started there belong to a page that is going away: none of
    // them may run, though late.js exists and would raise an alert.
    TestWindow& window = host.show(page_with(R"(
        for (const type of ['beforeunload', 'close', 'unload']) {
            addEventListener(type, () => alert(type + (document ? ' with document' : '')));
        }
        addEventListener('unload', () => {
            setTimeout(() => alert('timer of the old page'), 0);
            document_.createElement('script').src = 'late.js';
            document_.createElement('script').src = 'data:text/javascript;base64,Ow==';
        });
        var document_ = document;)"));
    host.take_calls();

    // Setting the address only asks for the navigation; nothing reaches the host until frames run.
    window.eval("location.href = 'next.html'");
    EXPECT_THAT(host.calls, IsEmpty());
    host.run_frames(8);
    EXPECT_THAT(host.calls, ElementsAre("alert 1 beforeunload with document", "alert 1 close with document",
                                        "alert 1 unload", "script_destroyed 1", "script_created 1",
                                        "page_loaded 1 unity://ui/next.html 0", "alert 1 DOMContentLoaded",
                                        "alert 1 load"));
}

TEST(Window, DeliversTheChangesOfClosingHandlersBeforeUnload) {
    RecordingHost host;
    host.files["unity://ui/next.html"] = "<body></body>";
    // The two changes made in beforeunload and close arrive as one batch, after document has
    // become null and before unload. The handlers go through body.ownerDocument because the global
    // is null by the last of them.
    TestWindow& window = host.show(page_with(R"(
        const body = document.body;
        new MutationObserver((records) => alert(records.length + ' changes, document ' + document))
            .observe(body, { childList: true });
        for (const type of ['beforeunload', 'close', 'unload']) {
            addEventListener(type, () => { alert(type); body.appendChild(body.ownerDocument.createElement('i')); });
        })"));
    host.take_calls();

    window.eval("location.href = 'next.html'");
    host.run_frames(8);
    ASSERT_GE(host.calls.size(), 4u);
    EXPECT_THAT(std::vector(host.calls.begin(), host.calls.begin() + 4),
                ElementsAre("alert 1 beforeunload", "alert 1 close", "alert 1 2 changes, document null",
                            "alert 1 unload"));
}

TEST(Window, SurvivesAHostThatClosesThePageFromInsideItsScript) {
    // Both callbacks act at once, while the page's script is still on the stack: one destroys the
    // window, the other loads another page into it.
    RecordingHost host([](OvHostCallbacks& table) {
        table.close_window = [](uint32_t id) { RecordingHost::current().window(id).destroy(); };
        table.external_message = [](uint32_t id, const char* url) {
            OvLoadUrl(RecordingHost::current().window(id).handle, url);
        };
    });
    host.files["unity://ui/next.html"] = "<body><text>next</text></body>";
    // What the script goes on to do once its page has gone: change the tree, force a layout, set a
    // timer and reload. None of it may touch freed memory or bring the old page back.
    const std::string carry_on = R"(; body.innerText = 'more'; body.getBoundingClientRect();
        setTimeout(() => alert('timer'), 0); setSourceMap(true); location.reload();)";
    for (const std::string leave : {"close()", "external.sendMessage('unity://ui/next.html')"}) {
        // Each way of leaving is tried from a script run during loading, from a timer and from the
        // load event, which makes six pages.
        for (const std::string& code : {leave + carry_on, "setTimeout(() => {" + leave + carry_on + "}, 0)",
                                        "onload = () => {" + leave + carry_on + "}"}) {
            TestWindow& window = host.show(page_with("var body = document.body;" + code, "<text>old</text>"));
            host.settle();
            // After close() there is no window to look at; after sendMessage the next page must be
            // the one shown, despite the reload.
            if (window.handle) {
                EXPECT_THAT(window.texts(), ElementsAre("next")) << code;
            }
            EXPECT_EQ(window.handle == nullptr, leave == "close()");
            window.destroy();
        }
    }
    EXPECT_THAT(host.take_problems(), IsEmpty());
    EXPECT_THAT(host.font_sizes, IsEmpty());
    EXPECT_THAT(host.live_blocks, IsEmpty());
}

TEST(Window, AScriptFileThatFailsHoldsBackNeitherLaterScriptsNorTheLoadEvents) {
    RecordingHost host;
    // This markup comes before page_with's own script, so seen exists when the missing file raises
    // its error and when the later script runs.
    TestWindow& window = host.show(page_with("seen.push('later script')", R"(<script>var seen = [];
        for (const type of ['DOMContentLoaded', 'load']) addEventListener(type, () => seen.push(type));
        </script><script src="absent.js" onerror="seen.push('error');"></script>)"));
    EXPECT_EQ(window.eval("seen"), "error,later script,DOMContentLoaded,load");
    EXPECT_THAT(host.take_problems(), ElementsAre("Can't load script file absent.js."));
}

TEST(Window, GeometryIsFreshInsideDOMContentLoaded) {
    RecordingHost host;
    // The width is read inside the handler and kept, since a read from the test afterwards could
    // find the layout done anyway.
    host.files["unity://ui/page.html"] = page_with(R"(var width;
        addEventListener('DOMContentLoaded', () => width = document.getElementById('a').getBoundingClientRect().width);)",
                                                   "<div id=a style='width:30px'></div>");
    TestWindow& window = host.create_window();
    OvLoadUrl(window.handle, "unity://ui/page.html");
    // With a tick behind the window, the page's first update is followed by the load events at once.
    OvUpdateWindow(window.handle, 0);
    host.settle();
    EXPECT_EQ(window.eval("width"), "30");
}

TEST(Window, AFailedLoadShowsItsAddress) {
    RecordingHost host;
    TestWindow& window = host.create_window();
    window.load_url("unity://ui/absent.html");
    // The window still gets a page, one that tells of the failure, and originUrl keeps the address
    // that was asked for.
    EXPECT_THAT(window.load_codes, ElementsAre(404));
    EXPECT_THAT(window.texts(), testing::IsSupersetOf({"Can't find page!", "unity://ui/absent.html"}));
    EXPECT_EQ(window.eval("external.originUrl"), "unity://ui/absent.html");
}

TEST(Window, ReadsSettingsFromItsAddress) {
    RecordingHost host;
    TestWindow& window = host.create_window();
    // The force-sync flag alone has no effect; it counts in the row where __OvExtConfig is given
    // with it. The config is percent-decoded, so %7B becomes {, and a value with a malformed
    // escape is handed over as it stands, without a problem being reported.
    for (const auto& [query, force_sync, config] : {
             std::tuple{"?--ov-force-sync=1", false, ""},
             std::tuple{"?__OvExtConfig=%7B%22a%22%3A1%7D&--ov-force-sync=1", true, R"({"a":1})"},
             std::tuple{"?__OvExtConfig=%broken", false, "%broken"},
         }) {
        const std::string url = std::string("unity://ui/a.html") + query;
        host.files[url] = "<body></body>";
        window.load_url(url.c_str());
        EXPECT_EQ(H5Window::find_window(window.id)->debug_settings().force_sync, force_sync) << query;
        EXPECT_EQ(window.eval("ovExtConfig"), config);
    }
    EXPECT_THAT(host.take_problems(), IsEmpty());
}

TEST(Window, OnlyASystemLinkLeavesThePageInPlace) {
    RecordingHost host;
    host.files["unity://ui/b.html"] = "<body></body>";
    TestWindow& window =
        host.show("<body><a href=a.html target=_system></a><a href=b.html target=_blank></a></body>");
    host.take_calls();
    // The relative address is resolved against the page's own before the host gets it, and no page
    // is loaded.
    window.eval("document.querySelectorAll('a')[0].click()");
    host.settle();
    EXPECT_THAT(host.calls, ElementsAre("open_url 1 unity://ui/a.html"));
    // _blank opens no second window here: this one goes to the page.
    window.eval("document.querySelectorAll('a')[1].click()");
    host.settle();
    EXPECT_EQ(window.eval("location.href"), "unity://ui/b.html");
}

TEST(Window, SizeEventsComeInTheSecondTick) {
    RecordingHost host;
    TestWindow& window = host.show(page_with(R"(var seen = [];
        addEventListener('resize', (e) => seen.push(e.type, innerWidth, document.body.clientWidth));
        addEventListener('screenresize', (e) => seen.push(e.type, screen.height));)"));
    OvUpdateResolution(window.handle, 320, 240);
    OvSetScreenSize(window.handle, 1920, 1080);
    host.run_frames();
    EXPECT_EQ(window.eval("seen"), "");
    host.run_frames();
    // Layout has taken the new width in before the event, so clientWidth reads 320 too. The screen
    // event's type carries the prefix on, although its listener is added without it.
    EXPECT_EQ(window.eval("seen"), "resize,320,320,onscreenresize,1080");
}

TEST(Window, CannotCancelAnotherWindowsTimers) {
    RecordingHost host;
    TestWindow& owner = host.show("<body></body>");
    TestWindow& other = host.show("<body></body>");
    const std::string ids =
        owner.eval("var runs = 0, run = () => ++runs; [setTimeout(run, 40), requestAnimationFrame(run)]");
    other.eval("for (const id of [" + ids +
               "]) { clearTimeout(id); clearInterval(id); cancelAnimationFrame(id); }");
    // One callback has run after two frames and both after the third. Had the other window
    // cancelled either, runs would stop at 1.
    host.run_frames(2);
    EXPECT_EQ(owner.eval("runs"), "1");
    host.run_frames();
    EXPECT_EQ(owner.eval("runs"), "2");
}

TEST(Window, SharesNoPrototypeNorAccessorWithAnotherWindow) {
    RecordingHost host;
    // The prototype that holds a property itself, and the getter there.
    const std::string page = page_with(
        "var a = document.getElementById('a');"
        "var holder = (o, n) => Object.getOwnPropertyDescriptor(o, n) ? o : holder(o.__proto__, n);"
        "var getter = (n) => Object.getOwnPropertyDescriptor(holder(a, n), n).get;",
        "<div id=a class=c>text</div>");
    TestWindow& first = host.show(page);
    TestWindow& second = host.show(page);
    // Neither page has read className; the first reads textContent before it changes its getter.
    first.eval(
        "a.textContent; getter('textContent').marker = 'first'; getter('id').marker = 'first';"
        "Object.defineProperty(holder(a, 'className'), 'className', {get: () => 'patched'});"
        "Object.getPrototypeOf(a).added = 1; holder(a, 'id').shared = 1");
    // The same expression is read in both windows: the second must find nothing of the changes,
    // the first finds them all.
    const std::string read =
        "[a.className, a.textContent, a.id, typeof a.added, typeof a.shared,"
        " typeof getter('textContent').marker, typeof getter('id').marker]";
    EXPECT_EQ(second.eval(read), "c,text,a,undefined,undefined,undefined,undefined");
    EXPECT_EQ(first.eval(read), "patched,text,a,number,number,string,string");
}

TEST(Window, ReachesItsOpenerWhileThatLives) {
    RecordingHost host;
    TestWindow& opener = host.show(page_with("var got; onmessage = (e) => got = e.data;"));
    TestWindow& opened = host.show("<body></body>");
    H5Window::find_window(opened.id)->set_opener_id(opener.id);

    // Reading opener twice gives one and the same object, and its id is that of the window shown
    // first.
    EXPECT_EQ(opened.eval("var kept = opener; kept.postMessage('hello'); [kept === opener, kept.id]"),
              "true,1");
    EXPECT_EQ(opener.eval("got"), "hello");
    opener.destroy();
    // The kept object outlives its window: posting to it does nothing and raises no error, and
    // opener itself turns null.
    EXPECT_EQ(opened.eval("kept.postMessage('nobody'); opener"), "null");
}

TEST(Window, ThrottlesPaintingOnlyForAHostThatAsks) {
    // An interval of 4 paints one update in four, 12 / 4 = 3, and 0 paints each time. With 1 or -1
    // an unchanged page is not painted at all; a changing one is painted in all 12 updates at -1
    // and in 4 of them at 1. A host that does not throttle gets 12 even at an interval of 4.
    const struct {
        bool throttles;
        int interval;
        bool changing;
        int painted_of_twelve;
    } cases[] = {{false, 4, false, 12}, {true, 0, false, 12}, {true, 4, false, 3}, {true, 1, true, 4},
                 {true, 1, false, 0},   {true, -1, true, 12}, {true, -1, false, 0}};
    RecordingHost host;
    for (const auto& [throttles, interval, changing, painted_of_twelve] : cases) {
        host.capabilities.paint_throttling = throttles;
        TestWindow& window = host.show(page_with("repaintInterval = " + std::to_string(interval)));
        host.run_frames(3);
        int painted = 0;
        for (int frame = 0; frame < 12; ++frame) {
            // The padding differs from frame to frame, so that each update has a change to paint.
            if (changing)
                window.eval("document.body.style.paddingTop = '" + std::to_string(frame + 1) + "px'");
            OvUpdateWindow(window.handle, 0);
            painted += H5Window::find_window(window.id)->Paint(0) == PaintResult::Painted;
        }
        EXPECT_EQ(painted, painted_of_twelve) << throttles << " " << interval << " " << changing;
    }
}

}  // namespace orvane::test
