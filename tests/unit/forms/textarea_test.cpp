#include "FormTest.h"

namespace orvane::test {
namespace {

class TextArea : public EditTest {
protected:
    // `text` is the inside of a script literal. The caret is at its end.
    void show_text(const std::string& text, const std::string& style = "") {
        show(
            "<textarea onstatechange='states.push(`${event.state} ${event.startX},${event.startY} "
            "${event.endX},${event.endY}`)'></textarea><script>globalThis.states = []</script>",
            "textarea {" + style + "}");
        run("e.value = '" + text + "'; e.focus()");
        states();
    }
    std::string states() {
        host.run_frames(2);
        return eval("states.splice(0).join('; ')");
    }
    std::string selection() { return eval("[e.selectionStart, e.selectionEnd]"); }
};

TEST_F(TextArea, KeysSplitJoinAndWalkParagraphs) {
    const struct {
        std::string text;
        int caret;
        std::string words, value;
    } cases[] = {
        {"abcd\\r\\ne", 2, "Enter x", "ab\nxcd\r\ne"},
        {"ab\\r\\ncd\\re", 4, "Back x", "abxcd\re"},
        {"ab\\r\\ncd", 2, "Del x", "abxcd"},
        {"\\ncd", 0, "Del Back x", "x\ncd"},
        {"ab", 1, "1\n2\r\n3 x", "a1\n2\r\n3bx"},
        {"a\\r\\nb", 1, "Right x Left Left y", "ay\r\nxb"},
        {"abc\\nd\\nefg", 2, "Down 1 Down 2 Down Up Up 3 Up 4", "ab34c\nd1\nef2g"},
        // Ten characters fill a line.
        {"0123456789abcdef", 3, "Down x Up y", "0123y456789abcxdef"},
        {"0123456789ab\\ncdef", 16, "Up x", "0123456789abx\ncdef"},
        {"ab\\ncd", 0, "^A Enter x", "\nx"},
    };
    for (const auto& row : cases) {
        show_text(row.text);
        run("e.selectionStart = " + std::to_string(row.caret));
        play(row.words);
        EXPECT_EQ(value(), row.value) << row.text << " " << row.words;
    }
}

TEST_F(TextArea, EventsWaitForTheFrameAndTheFirstOfAKindWins) {
    check({
        {"<textarea>ab</textarea>", "c Back Enter Left", "ab\n", "input(c) input(ab) input(ab\n)"},
        {"<textarea value=v>ab</textarea>", "Del Left Back", "v", "input(v) input(v)"},
        {"<textarea onkeydown='event.preventDefault()'>ab</textarea>", "Back Enter", "ab", ""},
    });
    show_text("");
    type("a");
    key(8);
    type("b");
    type("c");
    EXPECT_EQ(seen(), "");
    host.run_frames();
    EXPECT_EQ(seen() + value(), "input(a)bc");

    key(37);
    key(37);
    EXPECT_EQ(selection(), "1,1");
    run("e.blur(); e.focus()");
    run("e.blur()");
    EXPECT_EQ(seen(), "blur() change(bc) blur() change(bc)");
}

TEST_F(TextArea, LinesWrapByCharacterInEitherDirection) {
    show_text("one two three\\n");
    EXPECT_EQ(drawn(), "one two th@0,0 ree@0,10 @0,20 |1,20");
    run("e.selectionStart = 10");
    EXPECT_THAT(drawn(), testing::EndsWith("|51,0"));
    EXPECT_EQ(eval("const r = e.getCursorBoundingRect(); [r.x, r.y, r.width, r.height]"), "51,0,0,10");

    show_text("ab", "width: 3px");
    EXPECT_EQ(drawn(), "@0,0 a@0,10 b@0,20 |6,20");

    show_text("abc", "direction: rtl");
    click(10, 5);
    EXPECT_EQ(drawn(), "abc@35,0 |34,0");
    run("e.value = ''; e.placeholder = 'hint'");
    EXPECT_EQ(drawn(), "hint@30,0 |49,0");
}

TEST_F(TextArea, LinesFollowTheFontThePaddingAndALateEdit) {
    show_text("abcdefg", "height: 60px");
    run("e.style.fontSize = '20px'");
    EXPECT_EQ(drawn(), "abcde@0,0 fg@0,20 |21,20");
    run("e.style.paddingRight = '10px'");
    EXPECT_EQ(drawn(), "abcd@0,0 efg@0,20 |31,20");
    type("hi");
    OvPaintWindow(window().handle);
    EXPECT_EQ(drawn(), "abcd@0,0 efgh@0,20 i@0,40");
}

TEST_F(TextArea, APointGivesTheNearestPosition) {
    show_text("abcd\\n0123456789xy");
    const std::pair<std::string, std::string> cases[] = {
        {"7.5, 5", "1"}, {"7.6, -9", "2"}, {"40, 0", "4"},    {"-3, 10", "5"},
        {"4, 25", "16"}, {"9, -10", "0"},  {"0, 1e30", "17"}, {"NaN, NaN", "0"},
    };
    for (const auto& [point, index] : cases) {
        EXPECT_EQ(eval("e.updateCursorPosition(" + point + "); e.selectionStart"), index) << point;
    }
    click(14, 15);
    EXPECT_EQ(states(), "clicked 15,20 15,20");
}

TEST_F(TextArea, ADragSelectsAcrossParagraphs) {
    show_text("abcd\\r\\n\\nefgh\\rij", "height: 40px");
    // Until a drag starts one, script moves the ends of no selection, and nothing is told or drawn.
    run("e.updateSelectionHead(0, 0); e.updateSelectionTail(10, 5)");
    EXPECT_EQ(states() + " at " + selection(), " at 14,14");
    EXPECT_EQ(drawn(), "abcd@0,0 @0,10 efgh@0,20 ij@0,30 |11,30");
    drag(45, {10, 25}, {5, 5});
    // The release puts the ends in order.
    EXPECT_EQ(states(), "selected 10,30 5,10; selected 5,10 10,30");
    EXPECT_EQ(selection(), "1,9");
    EXPECT_EQ(drawn(), "[5,0 15x10] [0,20 10x10] abcd@0,0 @0,10 efgh@0,20 ij@0,30");

    run("e.updateSelectionHead(10, 5)");
    EXPECT_EQ(states(), "selected 10,10 10,30");
    run("e.cut()");
    EXPECT_EQ(host.clipboard, "cd\n\nef");
    EXPECT_EQ(value() + selection() + seen(), "abgh\rij2,2");
}

TEST_F(TextArea, SelectionIndexesAreClamped) {
    show_text("ab\\r\\ncd");
    play("^A");
    EXPECT_EQ(eval("e.selectionStart = 3; e.selectionEnd = -7; [e.selectionStart, e.selectionEnd]"), "2,0");
    play("x ^A");
    EXPECT_EQ(eval("e.selectionStart = 4; e.selectionEnd = 2 ** 31 - 1; e.copy(); e.selectionEnd"), "5");
    EXPECT_EQ(host.clipboard, "d");
    play("Back");
    EXPECT_EQ(value(), "x\r\nc");
}

TEST_F(TextArea, TheCaretIsScrolledIntoView) {
    show_text("a\\nb\\nc\\nd\\ne");
    EXPECT_EQ(eval("[e.scrollTop, e.scrollHeight]"), "20,50");
    play("Up Up Up");
    EXPECT_EQ(drawn(), "a@0,-10 b@0,0 c@0,10 d@0,20 e@0,30 |6,0");
    states();
    click(1, 25);
    EXPECT_EQ(states() + " at " + selection(), "clicked 0,30 0,30 at 6,6");
    play("Back Back Back");
    EXPECT_EQ(drawn(), "a@0,0 bd@0,10 e@0,20 |6,10");
}

TEST_F(TextArea, NewCharacterWidthsAreNoEdit) {
    show_text("ab");
    OvInvalidateFontCharCache(window().handle);
    play("Left");
    EXPECT_EQ(seen(), "");
    EXPECT_EQ(drawn(), "ab@0,0 |6,0");
}

TEST_F(TextArea, AKeystrokeMeasuresOnlyItsOwnParagraph) {
    show_text("");
    widths_unknown = true;
    run("e.value = 'up\\n'.repeat(500) + 'ab\\n' + 'do\\n'.repeat(499); e.selectionStart = 1501");
    const auto measured_by = [&](const std::function<void()>& edit) {
        measured.clear();
        edit();
        std::ranges::sort(measured);
        measured.erase(std::ranges::unique(measured).begin(), measured.end());
        return measured;
    };
    EXPECT_EQ(measured_by([&] { play("c Enter Back"); }), "abc");
    EXPECT_EQ(measured_by([&] { run("e.value = e.value.replace('c', 'e')"); }), "abe");
}

}  // namespace
}  // namespace orvane::test
