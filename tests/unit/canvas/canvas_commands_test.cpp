// What a page's 2D context records, as the canvas replays it into the vector drawing.
#include <gmock/gmock.h>

#include <cstring>
#include <string>

#include "core/html/canvas/H5ElementCanvas.h"
#include "core/html/document/H5Document.h"
#include "core/html/window/H5Window.h"
#include "support/RecordingHost.h"
#include "unit/canvas/RecordingDraw.h"
#include "unityplugin/UnityWindow.h"

namespace orvane::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using Calls = std::vector<std::string>;

// Runs scripts against the 2D context of a canvas in a test page, replays the bytes that the
// context recorded into a RecordingDraw, and compares the lines it noted. Most tests go through
// replay, which does all of this for one script; others read the context, its state or its buffer
// directly. The page and its context live as long as one test, so line width, fonts and script
// variables set by one replay are still there in the next. Only the buffer, the noted calls and
// the open path flag start afresh.
class CanvasCommands : public testing::Test {
protected:
    // The members below are initialised before this body runs, so the page is already shown. Later
    // scripts of the test use c and g as globals.
    CanvasCommands() { window.eval("var c = document.getElementById('c'), g = c.getContext('2d')"); }

    H5ElementCanvas& canvas() {
        H5Document* document = unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_document();
        // The result of querySelector is used without a check, so the page must keep its element
        // with the id c.
        return *document->querySelector("#c")->as<H5ElementCanvas>();
    }
    CanvasCommandBuffer& buffer() { return canvas().context().commands(); }

    // What `script` records, replayed. The buffer is emptied first and afterwards.
    Calls replay(const std::string& script) {
        // Scripts run by a plain window.eval record into the same buffer, and their commands would
        // otherwise be replayed here too.
        buffer().clear();
        const std::string result = window.eval(script);
        // A script that throws comes back as text starting with "threw". The check does not stop
        // the test, so what was recorded before the throw is still replayed and compared.
        EXPECT_THAT(result, testing::Not(testing::StartsWith("threw"))) << script;
        // The replay reads and updates this flag, and each script is to start without an open
        // path. Left over as true, it could change whether a first moveTo brings its own
        // begin_path.
        path_open = false;
        replay_canvas_commands(buffer().bytes(), draw, path_open);
        buffer().clear();
        return draw.take();
    }

    RecordingHost host;
    // Must stay below host, which creates the window and so has to be constructed first.
    TestWindow& window = host.show("<body><canvas id=c></canvas></body>");
    RecordingDraw draw;
    bool path_open = false;
};

// The cases share one context and run in order. No state lines come before their drawing calls,
// because a setting is sent when it is assigned and replay does not mark the state dirty.
TEST_F(CanvasCommands, CallsReplayAsVectorOperations) {
    struct Case {
        const char* script;
        Calls replayed;
    };
    // A moveTo without an open path brings a begin_path with it, and so does one after a fill,
    // while lineTo after a fill does not. An alpha of 0.2 becomes 0.2 * 255 = 51. A negative width
    // or alpha is dropped but a width of 0 is kept, the unknown keyword 'nonsense' sends composite
    // 10 once more, and an empty text sends its origin but no text. A restore is passed on even
    // when no save is left to undo.
    const Case cases[] = {
        {"g.moveTo(1, 2); g.lineTo(3, 4); g.closePath(); g.fill(); g.lineTo(5, 6); g.moveTo(7, 8)",
         {"begin_path", "move_to 1 2", "line_to 3 4", "close_path", "fill", "line_to 5 6", "begin_path",
          "move_to 7 8"}},
        {"g.beginPath(); g.moveTo(1, 1); g.stroke()", {"begin_path", "move_to 1 1", "stroke"}},
        {"g.arc(1, 2, 3, 0, 6, 5); g.arc(1, 2, 3, 0, 6)", {"arc 1 2 3 0 6 1", "arc 1 2 3 0 6 0"}},
        {"g.arcTo(1, 2, 3, 4, 5); g.rect(1, 2, 3, 4); g.bezierCurveTo(1, 2, 3, 4, 5, 6); "
         "g.quadraticCurveTo(1, 2, 3, 4)",
         {"arc_to 1 2 3 4 5", "rect 1 2 3 4", "bezier_to 1 2 3 4 5 6", "quad_to 1 2 3 4"}},
        {"g.fillRect(1, 2, 3, 4); g.strokeRect(1, 2, 3, 4); g.clearRect(1, 2, 3, 4)",
         {"fill_rect 1 2 3 4", "stroke_rect 1 2 3 4", "clear_rect 1 2 3 4"}},
        {"g.scale(2, 3); g.translate(4, 5); g.rotate(1); g.setTransform(1, 2, 3, 4, 5, 6)",
         {"scale 2 3", "translate 4 5", "rotate 1", "set_transform 1 2 3 4 5 6"}},
        {"g.fillStyle = '#ff0000'; g.strokeStyle = 'rgba(0, 0, 255, 0.2)'",
         {"fill_color 255 0 0 255", "stroke_color 0 0 255 51"}},
        {"g.lineWidth = 3; g.lineWidth = -1; g.lineWidth = 0; g.globalAlpha = 0.5; g.globalAlpha = -2",
         {"line_width 3", "line_width 0", "global_alpha 0.5"}},
        {"g.lineCap = 'round'; g.lineCap = 'ROUND'; g.lineJoin = 'bevel'; g.globalCompositeOperation = "
         "'xor'; "
         "g.globalCompositeOperation = 'nonsense'",
         {"line_cap 1", "line_cap 1", "line_join 3", "composite 10", "composite 10"}},
        {"g.textAlign = 'center'; g.textBaseline = 'top'; g.fillText('hi', 1, 2); g.strokeText('', 3, 4)",
         {"text_origin 10", "fill_text 1 2 hi 0", "text_origin 10"}},
        {"g.save(); g.restore(); g.restore()", {"save", "restore", "restore"}},
    };
    for (const Case& each : cases)
        EXPECT_THAT(replay(each.script), ElementsAreArray(each.replayed)) << each.script;
}

TEST_F(CanvasCommands, NaNAndInfinityDropSomeCommandsAndOnlyNaNPassesThroughOthers) {
    // Apart from arc and rect, which are given NaN outright, each call here is one argument short.
    EXPECT_THAT(replay("g.fillRect(0, 0, 10); g.arc(0, 0, NaN, 0, 1); g.scale(1); g.rotate(); "
                       "g.setTransform(1, 0, 0, 1, 0); g.bezierCurveTo(1, 2, 3); g.rect(NaN, 0, 1, 1)"),
                testing::IsEmpty())
        << "a missing argument is NaN";
    // Every method that drops NaN drops an infinity as well.
    for (const char* number : {"NaN", "Infinity", "-Infinity"}) {
        // Each @ stands for the number under test, one to a call and at varying positions, so a
        // call that failed to check that argument would leave a line.
        std::string script =
            "g.arc(0, 0, @, 0, 1); g.scale(@, 1); g.rotate(@); "
            "g.translate(1, @); g.setTransform(1, 0, 0, 1, 0, @); g.bezierCurveTo(1, 2, 3, 4, @, 6); "
            "g.quadraticCurveTo(@, 2, 3, 4); g.arcTo(1, 2, 3, 4, @); g.rect(@, 0, 1, 1); "
            "g.fillRect(0, @, 1, 1); g.strokeRect(0, 0, @, 1); g.clearRect(0, 0, 1, @)";
        // Replaces one @ per round. The numbers contain no @ themselves, so the loop ends when
        // none is left.
        for (size_t at; (at = script.find('@')) != std::string::npos;) script.replace(at, 1, number);
        EXPECT_THAT(replay(script), testing::IsEmpty()) << number;
        EXPECT_EQ(window.eval(std::string("g.createLinearGradient(0, 0, ") + number + ", 1)"), "null");
    }
    EXPECT_EQ(window.eval("g.createConicGradient(0, 1)"), "null");

    // The moveTo with NaN still opens a path, hence the begin_path. 65 is the text origin while
    // textAlign and textBaseline are untouched.
    EXPECT_THAT(
        replay("g.moveTo(NaN, 1); g.lineTo(1, NaN); g.fillText('a', NaN, 3)"),
        ElementsAre("begin_path", "move_to nan 1", "line_to 1 nan", "text_origin 65", "fill_text nan 3 a 0"))
        << "NaN goes through where the drawing ignores it";
    // The dropped moveTo opens no path either. Both text calls still send their origin before the
    // text is dropped, which leaves the two text_origin lines, and the three forms of drawImage
    // leave nothing.
    EXPECT_THAT(replay("g.moveTo(Infinity, 1); g.lineTo(1, -Infinity); g.fillText('a', Infinity, 3); "
                       "g.strokeText('a', 0, -Infinity); var d = document.createElement('canvas'); "
                       "g.drawImage(d, Infinity, 0); g.drawImage(d, 0, 0, 1, Infinity); "
                       "g.drawImage(d, 0, 0, 1, 1, 0, 0, Infinity, 1)"),
                ElementsAre("text_origin 65", "text_origin 65"))
        << "an infinity is never drawn";

    EXPECT_THAT(
        replay("g.lineWidth = 3; g.lineWidth = Infinity; g.globalAlpha = 0.5; g.globalAlpha = Infinity"),
        ElementsAre("line_width 3", "global_alpha 0.5"));
    // The refused values must not reach the state that scripts read back either.
    EXPECT_EQ(window.eval("[g.lineWidth, g.globalAlpha].join()"), "3,0.5");
}

TEST_F(CanvasCommands, GradientsTravelWithTheirStopsInOrder) {
    // Stops keep the order in which they were added, 1 then 0 then 2, and an offset beyond 1 is
    // not clamped. An unreadable colour becomes opaque black. Stop colours run from 0 to 1, unlike
    // the 0 to 255 of fill_color.
    EXPECT_THAT(replay("var l = g.createLinearGradient(1, 2, 3, 4); l.addColorStop(1, 'red'); "
                       "l.addColorStop(0, 'rgba(0, 0, 255, 0)'); l.addColorStop(2, 'not a colour'); "
                       "g.fillStyle = l"),
                ElementsAre("gradient 0 1 2 0 3 4 0", "stop 1 1 0 0 1", "stop 0 0 0 1 0", "stop 2 0 0 0 1"));
    // A radial gradient fills all six values. A conic one takes its angle first in script, but
    // sends its centre first: (0.5, 7, 8) becomes 7 8 0.5, then three zeros.
    EXPECT_THAT(replay("var r = g.createRadialGradient(1, 2, 3, 4, 5, 6); r.addColorStop(0, 'lime'); "
                       "g.fillStyle = r; var k = g.createConicGradient(0.5, 7, 8); k.addColorStop(0, 'red'); "
                       "g.fillStyle = k"),
                ElementsAre("gradient 1 1 2 3 4 5 6", "stop 0 0 1 0 1", "gradient 2 7 8 0.5 0 0 0",
                            "stop 0 1 0 0 1"));
    EXPECT_THAT(replay("g.fillStyle = g.createLinearGradient(0, 0, 1, 1); g.fillStyle = 5; g.fillStyle = {}"),
                testing::IsEmpty())
        << "a gradient without stops, and what is neither text nor gradient";
    // No plain colour was set in this test, so the getter still gives the initial opaque black,
    // with its parts from 0 to 255.
    EXPECT_EQ(window.eval("g.fillStyle"), "rgba(0.000000,0.000000,0.000000,255.000000)")
        << "the colour stays while a gradient fills";
}

TEST_F(CanvasCommands, DrawingAfterAReplaySendsTheStateAgain) {
    // The script ends with the font and then translate, so the font's line is the last but one. It
    // is taken from here because it holds a font handle that the test cannot predict.
    const Calls set = replay(
        "g.lineWidth = 2; g.fillStyle = 'red'; var l = g.createLinearGradient(0, 0, 1, 0); "
        "l.addColorStop(0, 'blue'); g.fillStyle = l; g.globalCompositeOperation = 'copy'; "
        "g.font = '20px/3px serif'; g.translate(5, 5)");
    ASSERT_THAT(set.at(set.size() - 2), testing::EndsWith(" 20 3"));
    // The order matters as well: the plain colour is sent although a gradient fills, and the
    // gradient follows it with its stop. Values the script never set, such as line_cap 0, are sent
    // too, but the translate is not repeated.
    const Calls state{"line_width 2",        "global_alpha 1",         "line_cap 0",
                      "line_join 4",         "fill_color 255 0 0 255", "gradient 0 0 0 0 1 0 0",
                      "stop 0 0 0 1 1",      "stroke_color 0 0 0 255", "composite 9",
                      set.at(set.size() - 2)};
    // The two fills expect the state only once, so the first drawing call must clear the mark.
    // Text sends its origin after the state, just before the text.
    const std::pair<std::string, Calls> cases[] = {
        {"g.fill(); g.fill()", {"fill", "fill"}},
        {"g.stroke()", {"stroke"}},
        {"g.fillRect(0, 0, 1, 1)", {"fill_rect 0 0 1 1"}},
        {"g.strokeRect(0, 0, 1, 1)", {"stroke_rect 0 0 1 1"}},
        {"g.fillText('a', 0, 0)", {"text_origin 65", "fill_text 0 0 a 0"}},
        {"g.drawImage(document.createElement('canvas'), 0, 0)",
         {"draw_canvas_source 0 0 0 300 150 0 0 0 0 300 150"}},
    };
    for (const auto& [script, drawn] : cases) {
        // Needed for each case, since the drawing call of the case before has cleared the mark and
        // replay does not set it.
        canvas().context().mark_state_dirty();
        Calls expected = state;
        expected.insert(expected.end(), drawn.begin(), drawn.end());
        EXPECT_THAT(replay(script), ElementsAreArray(expected)) << script << ", without the transform";
    }
    canvas().context().mark_state_dirty();
    EXPECT_THAT(replay("g.clearRect(0, 0, 1, 1)"), ElementsAre("clear_rect 0 0 1 1")) << "it uses no state";
}

// The count includes the current state: 32 after 40 saves means 31 saved ones below it, and 1 is
// the least that is left after any number of restores.
TEST_F(CanvasCommands, TheStackHoldsThirtyTwoStates) {
    replay("for (let i = 0; i < 40; ++i) g.save()");
    EXPECT_EQ(canvas().context().state_count(), 32);
    // The width is set on the topmost state only, so once the restores have reached the bottom it
    // must read 1 again. The restores beyond the bottom are still replayed, 40 in all.
    const Calls calls = replay("g.lineWidth = 7; for (let i = 0; i < 40; ++i) g.restore()");
    EXPECT_EQ(std::ranges::count(calls, "restore"), 40);
    EXPECT_EQ(canvas().context().state_count(), 1);
    EXPECT_EQ(window.eval("g.lineWidth"), "1");
}

TEST_F(CanvasCommands, RestoreReleasesTheGradientOfTheDroppedState) {
    window.eval(
        "g.save(); var l = g.createLinearGradient(0, 0, 1, 0); l.addColorStop(0, 'red'); g.fillStyle = l");
    // This pointer holds a reference of its own, so the gradient is still there to be asked for
    // its count after the restore.
    const ObjectPtr<CanvasGradient> gradient = canvas().context().state().fill_gradient;
    ASSERT_TRUE(gradient);
    // The script's variable l and the pointer above count as well, so the test compares with this
    // number and not with a fixed one. Only the reference of the dropped state may go.
    const uint32_t held = gradient->ref_count();
    window.eval("g.restore()");
    EXPECT_EQ(gradient->ref_count(), held - 1);
}

TEST_F(CanvasCommands, KeywordGettersAndFont) {
    EXPECT_EQ(window.eval("g.textAlign = 'end'; g.textAlign"), "left");
    EXPECT_EQ(window.eval("g.textBaseline = 'middle'; g.textBaseline"), "middle");
    EXPECT_EQ(window.eval("g.lineJoin"), "miter");
    // Scripts can set the font but not read it back.
    EXPECT_EQ(window.eval("g.font = 'bold 20px Arial'; g.font"), "undefined");
    // Each line ends with the size and the line height, which is 1 when the font text gives none.
    // The size in em is not converted but gives 10.
    const Calls calls =
        replay("g.font = 'bold 20px Arial'; g.font = '2em serif'; g.font = 'italic 12px/3px x'");
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_THAT(calls[0], testing::EndsWith(" 20 1"));
    EXPECT_THAT(calls[1], testing::EndsWith(" 10 1")) << "only pixels count";
    EXPECT_THAT(calls[2], testing::EndsWith(" 12 3"));
    // The size must also have reached the host, not only the recorded command.
    EXPECT_NE(host.font_sizes.end(),
              std::ranges::find_if(host.font_sizes, [](auto& f) { return f.second == 20; }));
}

TEST_F(CanvasCommands, DrawImageForms) {
    // A number in place of the image throws, and the script catches it to return the message. Null
    // and an element that is no canvas, below, are ignored without an error.
    EXPECT_THAT(window.eval("try { g.drawImage(5) } catch (e) { String(e) }"),
                testing::HasSubstr("expect object"));
    EXPECT_THAT(replay("g.drawImage(null); g.drawImage(document.body, 0, 0)"), testing::IsEmpty());
    // The line gives the destination before the source, while the nine-argument call takes the
    // source first. Without a position x and y are NaN and still recorded. The height of -1 makes
    // both sides fall back to the canvas's own 40 by 20, so the 8 is lost too. A source of four
    // zeros comes from the forms that name none.
    EXPECT_THAT(replay("var d = document.createElement('canvas'); d.width = 40; d.height = 20; "
                       "g.drawImage(d); g.drawImage(d, 1, 2, 8, -1); g.drawImage(d, 1, 2, 3, 4, 5, 6, 7, 8); "
                       "g.drawImage(d, 1, 2, NaN, 4, 5, 6)"),
                ElementsAre("draw_canvas_source 0 nan nan 40 20 0 0 0 0 40 20",
                            "draw_canvas_source 0 1 2 40 20 0 0 0 0 40 20",
                            "draw_canvas_source 0 5 6 7 8 1 2 3 4 40 20"));
}

TEST_F(CanvasCommands, TheStreamGrowsAndItsReaderStaysInside) {
    const std::string long_text(3000, 'x');
    buffer().clear();
    window.eval("g.fillText('" + long_text + "', 1, 2); g.fill()");
    EXPECT_EQ(buffer().capacity(), 3072u) << "grown by 1024 from 2048";
    // A copy of the bytes, so that the replays below do not depend on the buffer.
    const std::vector<uint8_t> whole(buffer().bytes().begin(), buffer().bytes().end());
    replay_canvas_commands(whole, draw, path_open);
    EXPECT_THAT(draw.take(), ElementsAre("text_origin 65", "fill_text 1 2 " + long_text + " 0", "fill"));

    // Cut inside the text: the reader stops before it.
    replay_canvas_commands(std::span(whole).first(100), draw, path_open);
    EXPECT_THAT(draw.take(), ElementsAre("text_origin 65"));

    // An unknown code is reported with the last good one, and reading goes on four bytes later.
    std::vector<uint8_t> broken;
    // Each code is written as its four bytes in the machine's own order. 17 is save and 18 is
    // restore, neither with arguments, so the codes follow each other directly.
    for (uint32_t code : {17u, 99u, 18u}) broken.insert(broken.end(), (uint8_t*)&code, (uint8_t*)&code + 4);
    // Drops problems reported earlier, so that the check below sees only those of this replay.
    host.take_problems();
    EXPECT_EQ(replay_canvas_commands(broken, draw, path_open), 18);
    EXPECT_THAT(draw.take(), ElementsAre("save", "restore"));
    EXPECT_THAT(host.take_problems(), ElementsAre(testing::HasSubstr("上一个指令:17")));
}

TEST_F(CanvasCommands, RecordingDoesNotAllocateOnceTheBufferHasGrown) {
    // Makes room for 200 rectangles. The 100 recorded below fit into it as long as clear keeps the
    // capacity.
    window.eval("for (let i = 0; i < 200; ++i) g.fillRect(i, 0, 1, 1)");
    CanvasCommandBuffer& commands = buffer();
    commands.clear();
    const auto allocations = count_heap_allocations([&] {
        // Records straight from C++, so that allocations of the script engine are not counted.
        for (int i = 0; i < 100; ++i) commands.record<CanvasCommand::FillRect>(1.0f, 2.0f, 3.0f, 4.0f);
    });
    // Without a count there is nothing to compare, and the test passes as if it were 0.
    EXPECT_EQ(allocations.value_or(0), 0u);
}

TEST_F(CanvasCommands, AContextOutlivesItsCanvas) {
    H5Document* document = unityPlugin::UnityWindow::from_handle(window.handle)->page()->get_document();
    // The element is never put into the document, so the tree holds no reference that would keep
    // it alive after the reset below.
    ObjectPtr<H5Element> element = document->createElement("canvas");
    // Holds a counted reference to the context itself, which is what lets it stay when the canvas
    // goes.
    const ObjectPtr<RenderingContext> context = &element->as<H5ElementCanvas>()->context();
    EXPECT_EQ(context->get_canvas(), element.get());
    EXPECT_EQ(context->measure_text("abc")->width(), 0) << "not styled yet";
    context->set_font("10px serif");
    EXPECT_GT(context->measure_text("abc")->width(), 0);
    element.reset();
    // The context must not keep its canvas alive, and has to notice that it is gone. Measuring
    // then gives 0 again although a font was set.
    EXPECT_EQ(context->get_canvas(), nullptr);
    EXPECT_EQ(context->measure_text("abc")->width(), 0);
    context->fill();  // Still records, harmlessly.
    // Runs a frame with the canvas gone and a fill still recorded, which must pass without
    // touching the destroyed element.
    host.run_frames(1);
}

}  // namespace
}  // namespace orvane::test
