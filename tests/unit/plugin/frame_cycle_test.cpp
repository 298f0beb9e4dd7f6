// Windows, pages and frames, through the C interface.
#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <set>

#include "common/public/Profiler.h"
#include "core/helper/codec/compiled/FbsUtil.h"
#include "core/helper/services/GlobalVar.h"
#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Drives windows through the exported C functions against a recording host, and checks what
// reaches that host: submitted frames, draw records, callbacks, memory blocks and reported
// problems. A typical test shows a page, changes it by script, input or an export, runs frames on
// the host's stepped clock and reads the window's latest records. Because submissions add up,
// tests reset the count before the phase they measure. Two larger tests compare records that were
// kept or repeated with a full paint of the same page. The rest covers loading, failure, teardown
// and calls without a window or page.
constexpr char kCardPage[] = R"(<html><body>
    <div id="card" class="rare item" style="width:40px; height:30px; background-color:red; border:1px solid blue">
        <div>A label too long for a small string</div><div>Short</div>
    </div></body></html>)";

std::string page_saying(const std::string& text) {
    return "<html><body><div>" + text + "</div></body></html>";
}

std::string compiled(std::string_view html) {
    return std::string(FbsUtil().compile_html(html)->view());
}

TEST(FrameCycle, AStaticPageSubmitsSixFramesAndThenNone) {
    RecordingHost host;
    TestWindow& window = host.create_window();
    host.run_frames(2);
    EXPECT_EQ(window.submissions, 0) << "there is no page";

    // The size leaves out the array's terminating zero, so the loader gets only the markup.
    OvLoadPageFromData(window.handle, reinterpret_cast<const uint8_t*>(kCardPage), sizeof kCardPage - 1,
                       nullptr);
    host.run_frames(20);
    // Exchange reads the count and sets it to zero, so each phase counts its own frames: six after
    // a load, five after a bare repaint, six after a style change. Twenty frames are run each time
    // to show that submissions then stop.
    EXPECT_EQ(std::exchange(window.submissions, 0), 6);

    OvRepaint(window.handle);
    host.run_frames(20);
    EXPECT_EQ(std::exchange(window.submissions, 0), 5);

    window.eval("document.getElementById('card').style.backgroundColor = 'lime'");
    host.run_frames(20);
    EXPECT_EQ(window.submissions, 6);
    EXPECT_THAT(window.dump(), HasSubstr(R"(rect id="card" class="rare item")"));
    EXPECT_EQ(window.records<OvDrawRectBuffer>().at(0).color.g, 255);
    EXPECT_EQ(window.records<OvDrawRectBuffer>().at(0).element.kind_mask,
              OV_KIND_ELEMENT | OV_KIND_TAG | OV_KIND_DIV);
}

TEST(FrameCycle, ASteadyFrameAllocatesNothing) {
    RecordingHost host;
    TestWindow& window = host.show(kCardPage);
    // The page gets ten frames to come to rest first, since the frames after a load are still
    // being submitted and may allocate.
    host.run_frames(10);
    const size_t host_allocations = host.allocations;
    const auto heap_allocations = count_heap_allocations([&] { host.run_frames(10); });
    EXPECT_EQ(host.allocations, host_allocations);
    // Where the helper gives no count, value_or makes this check pass; the host's own allocation
    // count above is compared in either case.
    EXPECT_EQ(heap_allocations.value_or(0), 0u);
    // Copying the texts allocates, which shows that the count works.
    EXPECT_NE(count_heap_allocations([&] { EXPECT_EQ(window.texts().size(), 2u); }), 0u);
}

TEST(FrameCycle, ThrottledFramesDoNotBlankTheWindow) {
    RecordingHost host;
    // The capability is set before the window is made and the page shown.
    host.capabilities.paint_throttling = 1;
    TestWindow& window = host.show(page_saying("shown"));
    window.eval("repaintInterval = 3");
    OvRepaint(window.handle);
    window.submissions = 0;
    for (int frame = 0; frame < 9; ++frame) {
        host.run_frames();
        // The text is checked after every frame, including the six that submit nothing: the
        // previous picture has to stay on show when a frame is skipped.
        EXPECT_THAT(window.texts(), ElementsAre("shown"));
    }
    // With an interval of 3, nine frames give 9 / 3 = 3 submissions.
    EXPECT_EQ(window.submissions, 3);
}

// A page whose picture changes by itself after it has stood still for a while: nothing is called from the
// host after it is shown. `later` runs after 0.5 seconds, that is 30 frames of the host's stepped clock.
std::string page_changing_later(std::string_view style, std::string_view body, std::string_view later) {
    // The timer looks up the element with id a when it fires, so the body passed in must contain
    // one. The code in `later` can use it as the variable a.
    return std::string("<html><head><style>#a { width:40px; height:30px; background-color:red } ") +
           std::string(style) + "</style></head><body>" + std::string(body) +
           "<script>setTimeout(() => { const a = document.getElementById('a'); " + std::string(later) +
           " }, 500)</script></body></html>";
}

// What a host that forwards its input every frame sends, whether or not anything happened.
void mouse_at(TestWindow& window, int x, int y) {
    OvOnMouseEvent(window.handle, x, y, 0, 0, 0, false);
}

TEST(FrameCycle, AnUnchangedPageKeepsItsFrameAndAChangeOfAnyKindEndsThat) {
    constexpr char kBox[] = "<div id='a'>text</div>";
    constexpr char kLime[] = "color=#00ff00ff";
    // It runs on across all the cases without a reset. The callbacks hold it by reference and use
    // its parity to vary their input: the mouse goes between x 12 and x 13, and the key is pressed
    // on even frames and released on odd ones.
    int frame = 0;
    const struct {
        const char* kind;
        std::string page;
        // Called before every frame, while the page stands still and while it changes.
        std::function<void(TestWindow&)> each_frame = {};
        const char* shows = nullptr;  // In the last frame.
    } cases[] = {
        {"style from a timer", page_changing_later("", kBox, "a.style.backgroundColor = 'lime';")},
        {"text from a timer", page_changing_later("", kBox, "a.firstChild.data = 'other';")},
        {"a promise job",
         page_changing_later("", kBox, "Promise.resolve().then(() => a.style.width = '50px');")},
        {"an animation frame",
         page_changing_later("", kBox, "requestAnimationFrame(() => a.style.height = '20px');")},
        {"a transition", page_changing_later("#a { transition: opacity 0.2s } #a.on { opacity: 0.2 }", kBox,
                                             "a.className = 'on';")},
        {"scrolling",
         page_changing_later("#s { width:40px; height:20px; overflow:scroll }",
                             "<div id='s'><div id='a'>x</div><div style='height:90px'>y</div></div>",
                             "document.getElementById('s').scrollTop = 30;")},
        {"an animation after its delay",
         "<html><head><style>@keyframes fade { from { opacity: 1 } to { opacity: 0.1 } } #a { width:40px; "
         "height:30px; background-color:red; animation: fade 0.2s linear 0.5s both }</style></head><body>" +
             std::string(kBox) + "</body></html>"},
        {"style from a timer, with the window's record read every frame",
         page_changing_later("", kBox, "a.style.backgroundColor = 'lime';"),
         [](TestWindow& window) { OvGetWindowInfo(window.handle); }, kLime},
        // The box grows under a mouse that stays where it was, and takes the hover style.
        {"the box under a mouse forwarded to the same spot every frame",
         page_changing_later("#a:hover { background-color: lime }", kBox, "a.style.width = '200px';"),
         [](TestWindow& window) { mouse_at(window, 70, 20); }, kLime},
        {"a listener for the mouse that moves within the box every frame",
         page_changing_later("", kBox,
                             "a.addEventListener('mousemove', () => { a.style.backgroundColor = 'lime'; });"),
         [&frame](TestWindow& window) { mouse_at(window, 12 + frame % 2, 12); }, kLime},
        {"a listener for a key that is pressed every frame with nothing focused",
         page_changing_later("", kBox,
                             "addEventListener('keydown', () => { a.style.backgroundColor = 'lime'; });"),
         [&frame](TestWindow& window) { OvOnKeyEvent(window.handle, 'K', 0, frame % 2 == 0); }, kLime},
    };
    RecordingHost host;
    for (const auto& [kind, page, each_frame, shows] : cases) {
        TestWindow& window = host.show(page);
        // The callback runs before its frame and the counter moves on after it, so input sent for
        // a frame is there when that frame is updated.
        const auto run_frames = [&](int count) {
            for (int index = 0; index < count; ++index, ++frame) {
                if (each_frame) each_frame(window);
                host.run_frames();
            }
        };
        // The change is due 30 frames after the script sets its timer. These 20 frames use up the
        // submissions that follow a load, and the next 5 must be still, so both fit in before the
        // change.
        run_frames(20);
        const std::string still = window.dump();
        window.submissions = 0;
        run_frames(5);
        EXPECT_EQ(window.submissions, 0) << kind << ": the page stood still";
        // A count of zero says only that nothing was submitted; this asks the window itself
        // whether it is keeping its last paint, even with the mouse, key or info calls made every
        // frame.
        EXPECT_TRUE(H5Window::find_window(window.id)->keeps_last_paint()) << kind;

        // Forty more frames go past the 30th and leave time for the effects that last 0.2 seconds,
        // about 12 frames.
        run_frames(40);
        EXPECT_GT(window.submissions, 0) << kind;
        const std::string shown = window.dump();
        EXPECT_NE(shown, still) << kind;
        // A differing dump is not enough where something else changes too. In the hover case the
        // box grows from 40px to 200px under a mouse at x 70, which alters the dump by itself;
        // only the lime colour shows that the hover was worked out again.
        if (shows) {
            EXPECT_THAT(shown, HasSubstr(shows)) << kind;
        }
        // What the host shows at the end is what the page paints afresh.
        H5Window::find_window(window.id)->set_repeats_records(false);
        // With repeating switched off, the repaint has to make its records anew. If the kept
        // picture had gone stale in any part, the two dumps would differ here.
        OvRepaint(window.handle);
        host.run_frames();
        EXPECT_EQ(window.dump(), shown) << kind;
        window.destroy();
    }
}

// The frame with each host font handle left out, which two windows number apart.
std::string without_fonts(const std::string& dump) {
    // Copies the text and drops the digits after each "font=". For "x font=12 y" the first pass
    // copies "x font=" and moves to the space after 12, and the second finds no more handles and
    // copies the rest, giving "x font= y".
    std::string out;
    for (size_t at = 0; at < dump.size();) {
        const size_t font = dump.find("font=", at);
        if (font == std::string::npos) {
            out.append(dump, at);
            break;
        }
        // The 5 is the length of "font=", which is kept so that a record with a font still differs
        // from one without.
        out.append(dump, at, font + 5 - at);
        at = dump.find_first_not_of("0123456789", font + 5);
        if (at == std::string::npos) break;
    }
    return out;
}

// Six cards in rows of three; card n is #cn, with the icon #in and the label #tn.
std::string cards_page(std::string_view style, std::string_view inside_second = "") {
    std::string cards;
    for (int n = 1; n <= 6; ++n) {
        const std::string id = std::to_string(n);
        // Only the second card takes the extra markup, placed after its label.
        cards += "<div class=card id=c" + id + "><div class=icon id=i" + id + "></div><div id=t" + id +
                 ">card " + id + "</div>" + std::string(n == 2 ? inside_second : "") + "</div>";
    }
    // A card takes at most 60 + 4 of margin + 2 of border = 66px, so three fit into 200px and a
    // fourth wraps. Some steps depend on this: widening c1 to 80px brings the row to at least
    // 212px, which pushes c3 to the next line and moves cards that were not themselves changed.
    return "<html><head><style>#row { display:flex; flex-direction:row; flex-wrap:wrap; width:200px } "
           ".card { width:60px; height:40px; margin:2px; background-color:#202838; border:1px solid #ffffff "
           "} "
           ".card:hover { background-color:#506080 } .icon { width:10px; height:10px; "
           "background-color:#888888 } " +
           std::string(style) + "</style></head><body><div id=row>" + cards + "</div></body></html>";
}

// Shows every page in two windows, one that may repeat the records of unchanged subtrees and one
// that paints everything, and gives both the same steps. After each frame their dumps must agree,
// so a subtree repeated when it should have been painted again shows up as a difference.
TEST(FrameCycle, ASubtreeTakesItsRecordsAgainOnlyWhileNothingInItOrAroundItChanged) {
    using Step = std::function<void(TestWindow&)>;
    const auto script = [](std::string code) -> Step {
        // The braces give $ a block of its own. Without them, a second script in the same page
        // would declare the same global const again and fail.
        return [code = "{ const $ = id => document.getElementById(id); " + code + " }"](TestWindow& window) {
            // An error thrown by the script comes back in the result text. Checking for it matters
            // because a step that failed in both windows would leave them equal and prove nothing.
            EXPECT_THAT(window.eval(code), testing::Not(HasSubstr("threw"))) << code;
        };
    };
    const auto mouse = [](int x, int y) -> Step {
        return [x, y](TestWindow& window) { mouse_at(window, x, y); };
    };
    // Steps add up within a case: each works on the page as the earlier ones left it. In the case
    // with renamed cards, later steps have to look up c2 and c4 under their new names, and steps
    // that set a value back test the return to an earlier state.
    const struct {
        const char* kind;
        std::string page;
        std::vector<Step> steps;
    } cases[] = {
        {"a change in one card, then in another",
         cards_page(""),
         {script("$('c1').style.backgroundColor = 'lime'"), script("$('c5').style.backgroundColor = 'blue'"),
          script("$('c1').style.backgroundColor = ''")}},
        {"the hover going from card to card", cards_page(""), {mouse(30, 15), mouse(100, 15), mouse(30, 60)}},
        {"a change in a child of a card that was taken again",
         cards_page(""),
         {script("$('t3').firstChild.data = 'other'"), script("$('i3').style.backgroundColor = 'red'"),
          script("$('i3').style.width = '30px'")}},
        {"a change that moves the siblings",
         cards_page(""),
         {script("$('c1').style.width = '80px'"), script("$('c2').style.height = '60px'"),
          script("$('i5').style.height = '20px'"), script("$('c1').style.width = ''")}},
        {"a change of an ancestor's opacity and transform",
         cards_page(".faded { opacity:0.4 } .moved { transform:translate(4px, 2px) }"),
         {script("$('row').className = 'faded'"), script("$('c2').className = 'card faded'"),
          script("$('row').className = 'moved'"), script("$('row').className = ''"),
          script("$('row').style.opacity = '0.5'"),
          script("$('row').style.transform = 'translate(5px, 3px)'"), script("$('c2').style.opacity = '0.3'"),
          script("$('c2').style.transform = 'scale(0.5)'"), script("$('row').style.opacity = '1'")}},
        {"a hidden ancestor with a visible card",
         cards_page(""),
         {script("$('row').style.visibility = 'hidden'"), script("$('c3').style.visibility = 'visible'"),
          script("$('row').style.visibility = 'visible'")}},
        {"children taken out, put in and renamed",
         cards_page(""),
         {script("$('row').removeChild($('c2'))"), script("$('row').insertBefore($('c6'), $('c1'))"),
          script("$('c4').id = 'renamed'"), script("$('t1').appendChild(document.createTextNode(' more'))")}},
        {"names that reach the host with U+FFFD in them",
         cards_page(""),
         {script("$('c2').id = 'a\\uD800'; $('c4').id = 'b\\uDC00'"),
          script("$('b\\uDC00').style.backgroundColor = 'lime'"),
          script("$('b\\uDC00').style.backgroundColor = 'blue'"),
          script("$('a\\uD800').className = 'card \\uDBFF'")}},
        {"a z-index among the cards",
         cards_page(".card { position:relative }"),
         {script("$('c1').style.zIndex = '3'"), script("$('c3').style.zIndex = '2'"),
          script("$('c1').style.zIndex = '1'")}},
        {"a fixed element in a card",
         cards_page(
             "#f { position:fixed; left:100px; top:150px; width:20px; height:20px; background-color:red }",
             "<div id=f></div>"),
         {script("$('c1').style.backgroundColor = 'lime'"), script("$('f').style.backgroundColor = 'blue'"),
          script("$('c2').style.backgroundColor = 'lime'"), script("$('f').style.left = '10px'")}},
        {"a clip that comes and goes, and scrolling",
         cards_page("#row { height:50px; overflow:hidden } .open { overflow:visible }"),
         {script("$('row').scrollTop = 20"), script("$('row').className = 'open'"),
          script("$('row').className = ''"), script("$('c2').style.overflow = 'hidden'"),
          script("$('c5').style.backgroundColor = 'lime'"), script("$('row').style.overflow = 'visible'")}},
        {"a field that takes the focus and loses it",
         cards_page("", "<input id=field value='abc'>"),
         {script("$('field').focus()"), script("$('field').value = 'abcdef'"), script("$('field').blur()"),
          script("$('c1').style.backgroundColor = 'lime'")}},
        {"the document's background",
         cards_page(""),
         {script("document.body.style.backgroundColor = 'gray'"),
          script("document.documentElement.style.backgroundColor = 'teal'"),
          script("$('c1').style.backgroundColor = 'lime'")}},
    };
    RecordingHost host;
    for (const auto& [kind, page, steps] : cases) {
        TestWindow& taking = host.show(page);
        TestWindow& whole = host.show(page);
        // This window is the reference: with repeating off, its records come from a whole paint
        // each time.
        H5Window::find_window(whole.id)->set_repeats_records(false);
        // The recorder is looked up through the window's handle, so its last use has to come
        // before that window is destroyed at the end of the case.
        const auto* recorder = unityPlugin::UnityWindow::from_handle(taking.handle);
        const uint64_t repeated_before = recorder->repeated_records();
        host.run_frames(3);
        bool same = true;  // A case stops at its first difference.
        for (size_t index = 0; index < steps.size() && same; ++index) {
            // Both windows take the step before the host runs a frame, so they reach the
            // comparison with the same state and at the same time.
            for (TestWindow* window : {&taking, &whole}) steps[index](*window);
            // One frame is not enough: the first paints the change, while the ones after it can
            // repeat records made in that paint, and those must be right as well.
            for (int frame = 0; frame < 3 && same; ++frame) {
                host.run_frames();
                // Font handles are taken out because the two windows number them separately, which
                // would make equal pictures look different.
                same = without_fonts(taking.dump()) == without_fonts(whole.dump());
                EXPECT_TRUE(same) << kind << ", step " << index + 1 << ", frame " << frame + 1 << ":\n"
                                  << taking.dump() << "where the whole paint gives\n"
                                  << whole.dump();
            }
        }
        // Without this, a case would pass even if the window repeated nothing, since two whole
        // paints agree anyway.
        EXPECT_GT(recorder->repeated_records(), repeated_before) << kind << ": nothing was taken again";
        taking.destroy();
        whole.destroy();
    }
}

TEST(FrameCycle, ACaretKeepsBlinkingInAStillPage) {
    RecordingHost host;
    TestWindow& window = host.show("<html><body><input id='i' value='v'></body></html>");
    window.eval("document.getElementById('i').focus()");
    std::set<std::string> frames;
    // At 60 frames a second, 90 frames are 1.5 seconds of the stepped clock. The set keeps only
    // distinct pictures: a single one would mean that the still page had stopped the caret, a
    // third that something besides the caret had changed.
    for (int frame = 0; frame < 90; ++frame) {
        host.run_frames();
        frames.insert(window.dump());
    }
    EXPECT_EQ(frames.size(), 2u) << "the caret shows and hides";
}

TEST(FrameCycle, TwoWindowsLiveSideBySide) {
    RecordingHost host;
    TestWindow& first = host.show(page_saying("first"));
    TestWindow& second = host.create_window(320, 200);
    // The default font is set before the second page is loaded, and only for this window: the text
    // boxes below are 12 high in the first window and 20 in the second.
    OvSetDefaultFont(second.handle, "any", 20);
    second.load_html(page_saying("second"));

    first.eval("globalThis.mine = 1");
    // The global made in the first window is undefined here, so the windows do not share a script
    // global object. The width and id are the second window's own.
    EXPECT_EQ(second.eval("[typeof mine, innerWidth, external.id]"), "undefined,320,2");
    EXPECT_THAT(first.texts(), ElementsAre("first"));
    EXPECT_EQ(first.records<OvDrawTextBuffer>().at(0).box.height, 12);
    EXPECT_EQ(second.records<OvDrawTextBuffer>().at(0).box.height, 20);

    second.eval("setTimeout(() => { document.body.firstChild.innerText = 'later'; }, 50)");
    // The first window goes while the second has a timer pending. The 10 frames that follow are
    // about 167 ms, enough for the 50 ms timer, so its change must still arrive.
    first.destroy();
    host.run_frames(10);
    EXPECT_THAT(second.texts(), ElementsAre("later"));
}

TEST(FrameCycle, InvalidatingTheCharacterWidthsMeasuresTheTextAgain) {
    // These are static because the callbacks below are stored as plain functions and cannot
    // capture locals.
    static float width = 8;
    static int asked = 0;
    RecordingHost host([](OvHostCallbacks& table) {
        // The comma counts the call and then returns the width, so `asked` shows whether the host
        // was asked at all.
        table.char_width = [](uint32_t, uint32_t, int32_t) { return ++asked, width; };
        table.text_width = [](uint32_t, const char*, uint32_t length, uint32_t, int32_t) {
            return ++asked, width * static_cast<float>(length);
        };
    });
    // Text of each kind that is measured: wrapping text, a div's own text, pre, letter-spaced text, an input
    // and a text area.
    TestWindow& window = host.show(R"(<body style="flex-direction:column;align-items:flex-start">
        <text>abcd</text><div>ab</div><pre>ab</pre><text style="letter-spacing:1px">ab</text>
        <input value="abc" style="width:auto"><textarea style="width:200px">pq</textarea></body>)");
    // Only the first four children are read here; the input and the text area are checked through
    // the dump at the end, because their boxes have widths of their own.
    const std::string widths = R"([...document.body.children].map((e) => e.getBoundingClientRect().width)
        .slice(0, 4).join(" "))";
    // At 8 per character, "abcd" is 32 and "ab" is 16; the letter-spaced "ab" is 2 × 8 + 2 × 1 =
    // 18.
    ASSERT_EQ(window.eval(widths), "32 16 16 18");

    width = 16;
    host.run_frames(3);
    // A new answer from the host changes nothing by itself: the layout stays on the old widths
    // until the cache is invalidated.
    EXPECT_EQ(window.eval(widths), "32 16 16 18");
    // The count restarts here, so the check after the next frame sees only questions asked because
    // of the invalidation.
    asked = 0;
    OvInvalidateFontCharCache(window.handle);
    host.run_frames();
    EXPECT_GT(asked, 0);
    // At 16 per character the widths become 64, 32, 32 and 2 × 16 + 2 = 34. In the dump below, the
    // three characters of the input give 48 and the two of the text area 32.
    EXPECT_EQ(window.eval(widths), "64 32 32 34");
    EXPECT_THAT(window.dump(), HasSubstr("text \"abc\" matrix=(1 0 0 1 0 -1) box=(0 0 48 12)"));
    EXPECT_THAT(window.dump(), HasSubstr("text \"pq\" matrix=(1 0 0 1 0 0) box=(0 0 32 12)"));
}

TEST(FrameCycle, SetResolutionIsForTheNextPageAndUpdateResolutionForThisOne) {
    RecordingHost host;
    TestWindow& window = host.show(kCardPage);
    OvSetResolution(window.handle, 300, 200);
    // The page on show keeps its 800; the 300 by 200 is only stored for the next load.
    EXPECT_EQ(window.eval("innerWidth"), "800");
    OvUpdateResolution(window.handle, 640, 480);
    OvSetScreenSize(window.handle, 1920, 1080);
    host.run_frames(3);
    EXPECT_EQ(window.eval("[innerWidth, innerHeight, screen.width]"), "640,480,1920");
    window.load_html(kCardPage);
    // The new page takes the size from OvSetResolution, not the 640 by 480 that the last page was
    // updated to, and its screen width starts at 0 again.
    EXPECT_EQ(window.eval("[innerWidth, innerHeight, screen.width]"), "300,200,0");
}

// -1 and -5 passed as unsigned, and one past the bound, which itself is taken.
TEST(FrameCycle, SizesPastTheBoundAreRefusedAndTheLastOnesKept) {
    RecordingHost host;
    TestWindow& window = host.show(kCardPage);
    OvSetScreenSize(window.handle, 1920, 1080);
    const uint32_t minus_one = static_cast<uint32_t>(-1), minus_five = static_cast<uint32_t>(-5);
    // The pairs cover both sides too large, only the height too large, and a width just one past
    // the bound of 32768.
    const std::pair<uint32_t, uint32_t> refused[] = {{minus_one, minus_one}, {640, minus_five}, {32769, 480}};
    for (const auto& [width, height] : refused) {
        OvSetResolution(window.handle, width, height);
        OvUpdateResolution(window.handle, width, height);
        OvSetScreenSize(window.handle, width, height);
    }
    OvSetDefaultFont(window.handle, "huge", minus_one);
    host.run_frames(3);
    // A pair is refused as a whole: in the second one the width of 640 is acceptable, yet
    // innerWidth stays 800.
    EXPECT_EQ(window.eval("[innerWidth, innerHeight, screen.width, screen.height]"), "800,600,1920,1080");
    const std::vector<std::string> problems = host.take_problems();
    // Three pairs through three exports make nine messages, and the font makes the tenth. They
    // come in call order, so index 4 is the second pair's OvUpdateResolution and index 8 the third
    // pair's OvSetScreenSize.
    ASSERT_EQ(problems.size(), 10u);
    EXPECT_EQ(problems[0],
              "OvSetResolution: 4294967295 by 4294967295 is more than 32768 pixels a side, so the "
              "size stays as it was");
    EXPECT_THAT(problems[4], HasSubstr("OvUpdateResolution: 640 by 4294967291"));
    EXPECT_THAT(problems[8], HasSubstr("OvSetScreenSize: 32769 by 480"));
    EXPECT_EQ(problems[9],
              "OvSetDefaultFont: a size of 4294967295 is more than 32768 pixels, so the font stays "
              "as it was");

    window.load_html(kCardPage);
    // Loading another page shows that the refused OvSetResolution calls left nothing behind for
    // it.
    EXPECT_EQ(window.eval("[innerWidth, innerHeight]"), "800,600");
    EXPECT_THAT(host.font_sizes, Each(testing::Pair(testing::_, 12u)));
    // The bound itself is accepted, on both sides at once and without a message.
    OvUpdateResolution(window.handle, 32768, 32768);
    host.run_frames(3);
    EXPECT_EQ(window.eval("[innerWidth, innerHeight]"), "32768,32768");
    EXPECT_THAT(host.take_problems(), IsEmpty());
}

TEST(FrameCycle, TheSharedRecordReportsMemoryAndTheAtlasFlag) {
    RecordingHost host;
    TestWindow& window = host.create_window();
    // The reference is taken once, before there is a page, and read to the end, so the record has
    // to stay at the same address across the load and the updates.
    const OvWindowInfo& info = *OvGetWindowInfo(window.handle);
    OvUpdateMemory(window.handle);
    EXPECT_EQ(info.script_memory.obj_count, 0);

    window.load_html(kCardPage);
    OvUpdateMemory(window.handle);
    const int64_t objects = info.script_memory.obj_count;
    window.eval("globalThis.kept = Array.from({length: 1000}, () => ({})); external.useAtlas = true");
    OvUpdateMemory(window.handle);
    // The script keeps 1000 new objects alive through a global. Asking for only 900 more leaves
    // room for other objects to be freed between the two counts.
    EXPECT_GE(info.script_memory.obj_count, objects + 900);
    // OvUpdateMemory refreshes the memory numbers but not the atlas flag, which reaches the record
    // with the next frame.
    EXPECT_EQ(info.use_atlas, 0);
    host.run_frames();
    EXPECT_EQ(info.use_atlas, 1);
}

TEST(Pages, TheHostHearsOfEachStepInOrder) {
    RecordingHost host;
    host.files["unity://ui/a.html"] = page_saying("a");
    TestWindow& window = host.create_window();
    window.load_url("unity://ui/a.html");
    window.load_html(page_saying("b"));
    window.destroy();
    // Only the page loaded by URL reports page_loaded, with code 0. Loading the second page
    // destroys the first one's script context before making its own, and destroying the window
    // ends the last one.
    EXPECT_THAT(host.calls, ElementsAre("script_created 1", "page_loaded 1 unity://ui/a.html 0",
                                        "script_destroyed 1", "script_created 1", "script_destroyed 1"));
}

TEST(Pages, ABadPageIsReportedAndTheNextOneLoads) {
    RecordingHost host;
    TestWindow& window = host.create_window();
    // Runs after each failure in the same window, so a bad page must neither stop the next load
    // nor leave its own texts behind.
    const auto expect_recovery = [&] {
        window.load_html(page_saying("fine"));
        EXPECT_THAT(window.texts(), ElementsAre("fine"));
    };

    window.load_url("file:///no/such/page.html");
    EXPECT_THAT(window.load_codes, ElementsAre(404));
    // A failed load still shows something: a page with a message and the URL that was asked for.
    EXPECT_THAT(window.texts(), Contains("Can't find page!"));
    EXPECT_THAT(window.texts(), Contains("file:///no/such/page.html"));
    expect_recovery();

    window.load_html("<html><body><div>kept</div><script>throw new Error('broken')</script></body></html>");
    EXPECT_THAT(host.script_errors, ElementsAre(HasSubstr("broken")));
    // The element before the failing script stays: an exception is reported but does not undo the
    // page.
    EXPECT_THAT(window.texts(), ElementsAre("kept"));
    expect_recovery();

    std::string noise(4096, '\0');
    // The generator has a fixed seed, so the noise is the same in every run and a failure can be
    // repeated.
    std::ranges::generate(noise, std::minstd_rand(1));
    std::string truncated = compiled(kCardPage);
    // Half of a compiled page starts like a good one and then breaks off, a case that neither the
    // empty string nor the noise covers.
    truncated.resize(truncated.size() / 2);
    for (const std::string& bytes : {std::string(), noise, truncated}) {
        host.files["unity://ui/bad.html"] = bytes;
        window.load_url("unity://ui/bad.html");
        // The code tells whether the file was delivered, not whether its content could be used, so
        // it is 0 even for these bytes.
        EXPECT_EQ(window.load_codes.back(), 0) << "the bytes did arrive";
        EXPECT_THAT(window.texts(), testing::Not(Contains("fine")));
        expect_recovery();
    }
    // Null data with a size of -1 must be survived too; the recovery after it is the check.
    OvLoadPageFromData(window.handle, nullptr, -1, nullptr);
    expect_recovery();
}

TEST(Pages, ManyLoadsGiveEverythingBack) {
    RecordingHost host;
    host.files["unity://ui/style.css"] = "div { color: red }";
    const std::string page =
        R"(<html><head><link rel="stylesheet" href="style.css"></head><body><div>text</div>
        <script>setInterval(() => document.body.appendChild(document.createElement("div")), 1000);
                document.body.addEventListener("click", () => document.body);</script></body></html>)";
    const std::string document = compiled(page);
    TestWindow& window = host.show(document);
    // The count is taken with one page loaded, so it is the level to which each replaced page has
    // to return.
    const size_t blocks = host.live_blocks.size();
    // The load in show was the first, so this makes 200 in all. Each page starts an interval timer
    // and adds a listener, both of which must go with their page or the blocks would pile up.
    for (int load = 1; load < 200; ++load) window.load_html(document);
    EXPECT_THAT(window.texts(), ElementsAre("text"));
    EXPECT_EQ(host.live_blocks.size(), blocks);

    window.destroy();
    // The blocks kept for a living window, and its fonts, are released only now, and no problem
    // may have been reported on the way.
    EXPECT_THAT(host.live_blocks, IsEmpty());
    EXPECT_THAT(host.font_sizes, IsEmpty());
    EXPECT_THAT(host.take_problems(), IsEmpty());
}

TEST(Pages, AWindowCanBeDestroyedAtAnyPointOfALoad) {
    RecordingHost host;
    host.files["unity://ui/a.html"] =
        R"(<html><head><link rel="stylesheet" href="a.css"><script src="a.js"></script>
        <script src="missing.js"></script></head><body>a</body></html>)";
    host.files["unity://ui/a.css"] = "body { color: red }";
    host.files["unity://ui/a.js"] = "requestAnimationFrame(() => console.log('frame'))";
    for (const char* url : {"unity://ui/a.html", "file:///no/such/page.html"}) {
        // Each count of frames stops the load at a different stage, from 0, where the window goes
        // before any frame has run, up to 5. The page needs a sheet and two scripts, one of them
        // missing; the second URL fails outright.
        for (int frames = 0; frames < 6; ++frames) {
            TestWindow& window = host.create_window();
            OvLoadUrl(window.handle, url);
            host.run_frames(frames);
            window.destroy();
            // Calls made up to the destruction are expected and dropped. Settling then lets
            // outstanding work finish, and anything recorded after that would be a call for a
            // window that is already gone.
            host.take_calls();
            host.settle();
            EXPECT_THAT(host.calls, IsEmpty()) << url << " after " << frames;
        }
    }
    EXPECT_THAT(host.live_blocks, IsEmpty());
}

TEST(Exports, SurviveANullWindowAndAWindowWithoutAPage) {
    EXPECT_STREQ(OvGetVersion(), "1.9.13");
    EXPECT_STREQ(OvGetUserAgent(), "Orvane/0.4.0 Windows");
    // These two take no window and are called before the host has been set up.
    OvEnterBackground();
    OvEnterForeground();

    RecordingHost host;
    // The same calls run twice, first with a null handle and then with a window that has no page;
    // both must give the same neutral results.
    for (OvWindow* window : {static_cast<OvWindow*>(nullptr), host.create_window().handle}) {
        OvSetResolution(window, 1, 1);
        OvUpdateResolution(window, 1, 1);
        OvSetScreenSize(window, 1, 1);
        OvSetDefaultFont(window, nullptr, 1);
        OvInvalidateFontCharCache(window);
        OvUpdateWindow(window, 1);
        OvPaintWindow(window);
        OvRepaint(window);
        OvUpdateMemory(window);
        OvDoString(window, "1", nullptr, false);
        OvDoBuffer(window, nullptr, 0, nullptr, false);
        OvSendMessage(window, nullptr);
        OvOnRpcMessage(window, nullptr);
        OvOnVelkorMessage(window, nullptr);
        OvOnVelkorData(window, "{}", 2);
        OvCreateScriptGlobal(window, "a");
        OvSetScriptGlobalNumber(window, "a", "b", 1);
        OvSetScriptGlobalString(window, "a", "b", nullptr);
        OvSetScriptGlobalBoolean(window, "a", "b", true);
        EXPECT_EQ(OvGetScriptGlobalNumber(window, "a", "b"), 0);
        EXPECT_EQ(OvGetScriptGlobalString(window, "a", "b"), nullptr);
        EXPECT_FALSE(OvGetScriptGlobalBoolean(window, "a", "b"));
        EXPECT_FALSE(OvOnMouseEvent(window, 1, 1, 1, 1, OV_BUTTON_PRIMARY, true));
        EXPECT_FALSE(OvOnTouchEvent(window, 1, 1, 1, OV_TOUCH_BEGAN));
        EXPECT_FALSE(OvOnKeyEvent(window, 1, 0, true));
        EXPECT_FALSE(OvOnGamepadEvent(window, OV_GAMEPAD_STICK_X, 0, 1, false));
        // This export answers with a code of its own for the lack of a page, and a null window
        // gets the same one.
        EXPECT_EQ(OvOnKeyBoardInput(window, nullptr, false, false, false), OV_TEXT_INPUT_NO_PAGE);
        void* vm[2];
        EXPECT_FALSE(OvGetWindowVM(window, vm));
    }
    // These are called with null only, outside the loop.
    OvLoadUrl(nullptr, "a");
    OvLoadPageFromData(nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(OvGetWindowInfo(nullptr), nullptr);
    OvDestroyWindow(nullptr);
    // Neither the null handle nor the empty window may have caused a callback, such as the
    // creation of a script context.
    EXPECT_THAT(host.calls, IsEmpty());
}

TEST(Exports, TheProfilingExportsReachTheProfiler) {
    struct Recorder : Profiler::ExtProfiler {
        void frameMark() override { events.push_back("frame"); }
        void begin(uint32_t line, const char* file, const char* function, const char* label) override {
            // All the arguments go into one string, so a single comparison covers the file, line,
            // function and label of a zone.
            events.push_back(std::string(file) + ":" + std::to_string(line) + " " + function + " " + label);
        }
        void end() override { events.push_back("end"); }
        std::vector<std::string> events;
    } recorder;
    RecordingHost host;
    GlobalVar::instance().setProfiler(&recorder);
    OvFrameStart();
    OvBeginProfile("host zone");
    OvEndProfile();
    // The zone carries the place in the plugin where the export opens it, not the host's. The
    // expected text therefore includes a source line, 272 in render_plugin, and has to follow when
    // that line moves.
    EXPECT_THAT(recorder.events, ElementsAre("frame", "render_plugin:272 OvBeginProfile host zone", "end"));
}

}  // namespace
}  // namespace orvane::test
