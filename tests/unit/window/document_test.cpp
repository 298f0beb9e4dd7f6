// What the document asks of the host, and the parts of it that script cannot reach.
#include <gmock/gmock.h>

#include <functional>

#include "core/html/document/H5Document.h"
#include "core/html/dom/H5ElementTag.h"
#include "core/html/mutation/MutationObserver.h"
#include "core/html/mutation/MutationReporting.h"
#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"

namespace orvane::test {
namespace {

H5Document& document_of(const TestWindow& window) {
    return *H5Window::find_window(window.id)->get_document();
}

}  // namespace

TEST(Document, ConvertsLengthsAndRewritesThoseThatAreSettled) {
    RecordingHost host;  // 800 by 600 pixels, at 96 to the inch.
    // The root's 20 pixels are what rem counts in: 2rem gives 40.
    const H5Document& document = document_of(host.show("<html style='font-size:20px'><body></body></html>"));
    const struct {
        const char* text;
        int pixels;
        bool rewritten;
    } cases[] = {
        {"1.5em", 23, true},   {"2rem", 40, true},      {"1in", 96, true},
        {"1cm", 37, true},     {"10mm", 37, true},      {"12.9pt", 16, true},
        {"12.9px", 12, false}, {"33%", 66, false},      {"10vw", 80, false},
        {"10vh", 60, false},   {"100vmin", 600, false}, {"1vmax", 8, false},
        {"3ex", 3, false},     {"auto", 0, false},      {"99999999999px", INT32_MAX, false},
    };
    for (const auto& [text, pixels, rewritten] : cases) {
        const H5CssLength original = H5CssLength::fromString(text);
        // to_pixels may rewrite the length it is given, so each case works on a copy. The 15 is
        // the font size, 1.5em being 22.5 and rounded to 23, and 200 is what a percentage is taken
        // of. Lengths in em, rem and physical units turn into px; percentages and viewport units
        // stay, since what they are measured against can change. 12.9pt gives 16 pixels, as 12pt
        // does.
        H5CssLength length = original;
        EXPECT_EQ(document.to_pixels(length, 15, 200), pixels) << text;
        EXPECT_EQ(length, rewritten ? H5CssLength::px(static_cast<float>(pixels)) : original) << text;
    }
}

TEST(Document, MakesEachFontOnceAndGivesAllBack) {
    RecordingHost host;
    TestWindow& window = host.show("<body></body>");
    H5Document& document = document_of(window);

    // get_font is given no parent's weight, so bolder and lighter stand for fixed weights. A word
    // that names no weight, such as heavy, falls back to 400.
    const std::pair<const char*, uint32_t> weights[] = {{"normal", 400},  {"bold", 700}, {"bolder", 600},
                                                        {"lighter", 300}, {"800", 800},  {"heavy", 400}};
    for (const auto& [text, weight] : weights)
        EXPECT_EQ(document.get_font("a", 9, text, "", "").weight, weight);

    // Empty values take defaults, a size of 0 becoming 12. The style is matched by exact case, so
    // Italic is not italic, while decoration words match in capitals too and an unknown one such
    // as wavy is passed over.
    const FontRecord& font = document.get_font("", 0, "", "Italic", "UNDERLINE wavy overline");
    EXPECT_EQ(font.size, 12u);
    EXPECT_FALSE(font.italic);
    EXPECT_EQ(font.decoration, kFontUnderline | kFontOverline);
    // Addresses are compared: Inherit and size 12 come to the same font as the empty face and size
    // 0, so no second record is made.
    EXPECT_EQ(&document.get_font("Inherit", 12, "", "Italic", "UNDERLINE wavy overline"), &font);

    window.destroy();
    EXPECT_THAT(host.font_sizes, testing::IsEmpty());
}

// The height is preset, so that a host which fills nothing still gives lines a height.
TEST(Document, PresetsTheLineHeightThatTheHostMayFill) {
    static std::vector<int16_t> heights_given;
    RecordingHost host([](OvHostCallbacks& table) {
        static OvHostCallbacks plain;
        // The table is copied before create_font is replaced; a copy made afterwards would have
        // the replacement call itself without end. The copy is static because a lambda that
        // becomes a plain function pointer cannot capture.
        plain = table;
        table.create_font = [](uint32_t id, const char* face, uint32_t size, uint32_t weight,
                               uint32_t decoration, uint32_t italic, OvFontMetrics* metrics) {
            // Read before the call is passed on, since the host's own function may overwrite the
            // height.
            heights_given.push_back(metrics->height);
            return plain.create_font(id, face, size, weight, decoration, italic, metrics);
        };
    });
    host.show("<body><div>a</div></body>");
    // Each holds for an empty list too, so this makes sure that a font was asked for.
    ASSERT_THAT(heights_given, testing::Not(testing::IsEmpty()));
    EXPECT_THAT(heights_given, testing::Each(1));
}

// Without a host font nothing is measured through the host: a text is as wide as its bytes at the font's
// size, in a field as in a text node, and as high as that size.
TEST(Document, MeasuresTextThatHasNoHostFontItself) {
    static int host_measures = 0;
    RecordingHost host([](OvHostCallbacks& table) {
        table.create_font = [](uint32_t, const char*, uint32_t, uint32_t, uint32_t, uint32_t,
                               OvFontMetrics*) { return 0; };
        table.char_width = [](uint32_t, uint32_t, int32_t) { return ++host_measures, 1.0f; };
        table.text_width = [](uint32_t, const char*, uint32_t, uint32_t, int32_t) {
            return ++host_measures, 1.0f;
        };
    });
    TestWindow& window =
        host.show(R"(<body style="font-size:10px;flex-direction:column;align-items:flex-start">
        <text>ab cé</text><pre>ab
cd</pre><text style="letter-spacing:2px">ab</text><div>ab</div>
        <text style="width:35px;line-clamp:1;letter-spacing:1px">abcdef</text></body>)");
    // Each byte counts 10 pixels: ab cé is 6 bytes in UTF-8, hence 60, and the two lines of pre
    // give 20 by 20. Letter spacing is added for each letter, 2 * (10 + 2) = 24. The last text
    // keeps its set width of 35 and, clamped to one line, a height of 10.
    EXPECT_EQ(window.eval(R"([...document.body.children].map((e) => {
        const r = e.getBoundingClientRect(); return r.width + "x" + r.height; }).join(" "))"),
              "60x10 20x20 24x10 20x10 35x10");
    EXPECT_EQ(host_measures, 0);
}

TEST(Document, KeepsOneEndFrameTaskForEachKeyAndName) {
    RecordingHost host;
    H5Document& document = document_of(host.show("<body></body>"));
    std::string ran;
    // A task is known by the address of its key together with its name. The first one added under
    // a pair stays and later ones are dropped. While it runs its pair is free again, so the task
    // it adds is accepted, but waits for the next frame.
    document.add_end_frame_task(&ran, "a", [&] {
        ran += "1";
        document.add_end_frame_task(&ran, "a", [&] { ran += "again"; });
    });
    document.add_end_frame_task(&ran, "a", [&] { ran += "dropped"; });
    document.add_end_frame_task(&ran, "b", [&] { ran += "2"; });
    document.add_end_frame_task(&host, "a", [&] { ran += "3"; });
    host.run_frames();
    EXPECT_EQ(ran, "123");
    host.run_frames();
    EXPECT_EQ(ran, "123again");
}

TEST(Document, HitTestsFixedElementsFirstWhileTheyAreAttached) {
    RecordingHost host;
    TestWindow& window = host.show(R"(<style>div { width: 50px; height: 50px; }</style><body>
        <div id=fixed style="position:fixed; left:0; top:0"></div><div id=plain></div></body>)");
    H5Document& document = document_of(window);
    // The fixed element takes no room in the flow, so both elements cover this point.
    EXPECT_EQ(document.element_from_point(20, 20)->get_id(), "fixed");
    // The variable keeps the removed element alive, so being detached must be enough to take it
    // out of the hit test.
    window.eval("var kept = document.body.removeChild(document.getElementById('fixed'))");
    EXPECT_EQ(document.element_from_point(20, 20)->get_id(), "plain");
    // Now the element itself can be freed; a pointer to it left in the document would be followed
    // here.
    window.eval("kept = null; std.gc()");
    EXPECT_EQ(document.element_from_point(20, 20)->get_id(), "plain");
}

// The document's names follow an element's id as script changes, removes and gives it again.
TEST(Document, FindsAnElementByItsIdAsTheIdChanges) {
    RecordingHost host;
    TestWindow& window = host.show("<body><div id=a></div></body>");
    H5Document& document = document_of(window);
    window.eval("var d = document.getElementById('a')");
    const struct {
        const char* change;
        const char* id;
        bool found_a;
        bool found_b;
    } cases[] = {
        {"d.id = 'b'", "b", false, true},
        {"d.removeAttribute('id')", "", false, false},
        {"d.id = 'a'", "a", true, false},
        {"d.id = ''", "", false, false},
    };
    // Rows build on one another: each change starts from the id that the row before left. The
    // variable d reaches the element while it has no id.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        window.eval(c.change);
        EXPECT_EQ(window.eval("d.id"), c.id);
        EXPECT_EQ(document.get_element_by_id("a") != nullptr, c.found_a);
        EXPECT_EQ(document.get_element_by_id("b") != nullptr, c.found_b);
    }
}

TEST(Document, FollowsTheHostIntoTheBackground) {
    RecordingHost host;
    TestWindow& window = host.show(R"(<body><script>var seen = [];
        document.onvisibilitychange = (e) => seen.push(e.type, document.hidden);</script></body>)");
    OvEnterBackground();
    OvEnterForeground();
    // The event's type is the new state, not visibilitychange, and document.hidden already agrees
    // with it when the handler runs.
    EXPECT_EQ(window.eval("seen"), "hidden,true,visible,false");
}

TEST(Document, KeepsTheLatestMetaValueUnderEachAttributeName) {
    RecordingHost host;
    TestWindow& window = host.show(R"(<html><head><meta target-api="2" flex="1"><meta target-api="3"></head>
        <body></body></html>)");
    // A meta element outside the page that never had flex must not clear the value the page's own
    // element gave.
    window.eval("document.createElement('meta').removeAttribute('flex')");
    const H5Document& document = document_of(window);
    const std::string* api = document.find_meta(Atom("target-api"));
    const std::string* flex = document.find_meta(Atom("flex"));
    ASSERT_TRUE(api && flex);
    EXPECT_EQ(*api, "3");
    EXPECT_EQ(*flex, "1");
}

// Native clients may observe without a page window; their records must not hold up anyone else's.
TEST(Document, DeliversToObserversWithAndWithoutAWindow) {
    RecordingHost host;
    TestWindow& window = host.show("<body><p id=p></p></body>");
    H5Element& p = *document_of(window).get_element_by_id("p");
    std::string heard;
    const auto lone = MutationObserver::create_native(nullptr, [&](const auto&) { heard += "lone "; });
    const auto paged = MutationObserver::create_native(H5Window::find_window(window.id),
                                                       [&](const auto&) { heard += "paged "; });
    for (MutationObserver* observer : {lone.get(), paged.get()}) {
        observer->observe(p, {.kinds = MutationKind::Attributes});
    }

    // Changes are collected and reported when a frame runs, here to the lone observer first, which
    // was created and attached first.
    p.set_attribute(Atom("title"), "a");
    host.run_frames();
    EXPECT_EQ(heard, "lone paged ");
    paged->disconnect();
    p.set_attribute(Atom("title"), "b");
    host.run_frames();
    EXPECT_EQ(heard, "lone paged lone ");
    // Both callbacks write to the local heard, which is destroyed before host, so neither observer
    // may stay connected.
    lone->disconnect();
}

// An update takes in what it was asked for. A new element sets up its layout node during its update, which
// turns that node dirty: the layout that follows takes that in, so it asks for no second update.
TEST(Document, NewElementsNeedNoSecondUpdate) {
    RecordingHost host;
    TestWindow& window = host.show("<body><div id=list></div></body>");
    H5Document& document = document_of(window);
    window.eval(
        "document.getElementById('list').innerHTML = '<div><div>a</div><div>b</div></div><div></div>'");
    host.run_frames();

    // Holds paths such as list/0/1, the second child of the list's first child, so that a failure
    // names the element.
    std::vector<std::string> waiting;
    const std::function<void(const H5Element&, const std::string&)> visit = [&](const H5Element& node,
                                                                                const std::string& path) {
        if (node.needs_update()) waiting.push_back(path);
        if (const H5ElementTag* tag = node.as_tag()) {
            for (size_t i = 0; i < tag->get_children().size(); ++i)
                visit(*tag->get_children()[i], path + "/" + std::to_string(i));
        }
    };
    visit(*document.get_element_by_id("list"), "list");
    EXPECT_THAT(waiting, testing::IsEmpty());
}

}  // namespace orvane::test
