// What holds for both editable elements.
#include "FormTest.h"
#include "support/Patterns.h"

namespace orvane::test {
namespace {

class BothEditors : public EditTest, public testing::WithParamInterface<std::string> {
protected:
    std::string markup(const std::string& attributes = "") {
        return "<" + GetParam() + " " + attributes + (GetParam() == "input" ? " />" : "></textarea>");
    }
};

INSTANTIATE_TEST_SUITE_P(, BothEditors, testing::Values("input", "textarea"),
                         [](const auto& instance) { return instance.param; });

TEST_P(BothEditors, TheValueIsWhatWasTypedInEveryScript) {
    check({
        {markup(), "ab c Left Left Back X Del End", "Xc"},
        {markup(), "日本 語 Left 😀 Left Back", "日😀語"},
        // Lam and alef are drawn as one ligature, and the word back to front.
        {markup(), "س ل ا م", "سلام"},
        {markup("value='سلام'"), "! Left Left Back Right Del ^A ^C ^V ^V", "سلمسلم"},
        {markup(), "မြန်မာ ကျော် Left Left Back", "မြန်မာကျာ်"},
        {markup(),
         "a\xff\xc3"
         "b \xe6\x97 c Left Back",
         "ac"},
        {markup("value=abc"), "^A ^X z ^V", "zabc"},
    });
}

TEST_P(BothEditors, ShapedTextIsDrawnWithTheCaretAtItsEnd) {
    show(markup("value='سلام'"));
    focus();
    EXPECT_THAT(drawn(), orvane::test::MatchesPattern("\uFEE1\uFEFC\uFEB3@0,. \\|1[56],."));
    click(40, 5);
    play("!");
    EXPECT_EQ(value(), "سلام!");
}

TEST_P(BothEditors, TextGoesToTheElementThatTheHostShowsItsInputFor) {
    const bool is_input = GetParam() == "input";
    show(markup("value='日本' placeholder=name"));
    EXPECT_EQ(type("a"), -999);
    host.take_calls();
    focus();
    EXPECT_THAT(host.take_calls(),
                testing::Contains(is_input ? "show_input_method 1 0 日本 name 2 2 0 0 50 20"
                                           : "show_input_method 1 3 日本 name 2 2 0 0 50 30"));
    play("Left");
    EXPECT_EQ(replace("one"), 0);
    play("!");
    EXPECT_EQ(value(), "one!");
    EXPECT_EQ(commit("two", false), 0);
    host.run_frames();
    seen();

    EXPECT_EQ(commit("three", true), 0);
    host.run_frames();
    EXPECT_EQ(seen(), is_input ? "input(three) change(three) blur()" : "blur() input(three) change(three)");
    EXPECT_THAT(host.take_calls(), testing::Contains("hide_input_method 1"));
    EXPECT_EQ(type("a"), -999);
    EXPECT_EQ(value(), "three");
}

TEST_P(BothEditors, HandlersMayBlurRemoveOrDestroyTheElementInMidEdit) {
    for (const std::string event : {"input", "keydown"}) {
        for (const std::string action : {"e.blur()", "document.body.removeChild(e)"}) {
            SCOPED_TRACE(event + " " + action);
            show(markup("value=abc"));
            focus();
            run("e.addEventListener('" + event + "', () => { " + action + " })");
            play("Back Back");
            host.run_frames();
            EXPECT_EQ(value(), "ab");
            EXPECT_THAT(seen(), testing::HasSubstr("change(ab"));
        }
        show(markup("value=abc"));
        focus();
        run("e.addEventListener('" + event + "', () => { document.body.innerHTML = 'gone'; e = null })");
        play("Back Enter x");
        EXPECT_THAT(window().texts(), testing::ElementsAre("gone"));
    }
}

TEST_P(BothEditors, TheCaretBlinksWithoutAllocating) {
    const auto carets = [&] { return window().records<OvDrawLineBuffer>().size(); };
    show(markup("value=ab"));
    EXPECT_EQ(carets(), 0u);
    focus();
    for (const size_t expected : {1, 0, 1, 0}) {
        EXPECT_EQ(carets(), expected);
        host.run_frames(30);
    }
    // The host's copy of a frame allocates, so wait until the frame repeats.
    host.run_frames(10);
    EXPECT_EQ(count_heap_allocations([&] { host.run_frames(3); }).value_or(0), 0u);
    run("e.setAttribute('show-cursor', 'no')");
    EXPECT_EQ(carets(), 0u);
}

TEST_P(BothEditors, ColoursComeFromPseudoElementsAndFadeWithTheElement) {
    const auto name = [](OvColor c) { return string_format("%d %d %d %d", c.r, c.g, c.b, c.a); };
    const std::pair<std::string, std::string> cases[] = {
        {"", "128 128 128 255, 0 0 0 255, 255 0 0 100"},
        {"#e { caret-color: red; opacity: 0.5 } #e::selection { background-color: blue }"
         "#e::-ms-input-placeholder { color: red } #e::-webkit-input-placeholder { color: lime }",
         "0 255 0 127, 255 0 0 127, 0 0 255 127"},
        {"#e::selection { color: red } #e::-moz-placeholder { width: 1px }",
         "0 0 0 255, 0 0 0 255, 0 0 0 255"},
    };
    for (const auto& [style, expected] : cases) {
        show(markup("id=e placeholder=hint"), style);
        focus();
        EXPECT_THAT(window().texts(), testing::ElementsAre("hint"));
        const std::string empty = name(window().records<OvDrawTextBuffer>().at(0).color) + ", " +
                                  name(window().records<OvDrawLineBuffer>().at(0).color);
        play("a ^A");
        EXPECT_EQ(empty + ", " + name(window().records<OvDrawRectBuffer>().at(0).color), expected);
    }
}

TEST_P(BothEditors, TheWheelDoesNotScrollThem) {
    show(markup("value=" + std::string(60, 'a')));
    focus();
    const std::string offsets = eval("[e.scrollLeft, e.scrollTop]");
    EXPECT_EQ(offsets, GetParam() == "input" ? "0,0" : "0,30");
    for (const int turn : {1, -1}) {
        OvOnMouseEvent(window().handle, 5, 5, turn, turn, 0, false);
        host.run_frames();
        EXPECT_EQ(eval("[e.scrollLeft, e.scrollTop]"), offsets);
    }
}

}  // namespace
}  // namespace orvane::test
