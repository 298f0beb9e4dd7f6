// A page with one editable element, and the host's input to edit it.
#pragma once

#include <gmock/gmock.h>

#include "common/public/string_util.h"
#include "platform/utf.h"
#include "support/RecordingHost.h"

namespace orvane::test {

class FormTest : public testing::Test {
protected:
    // The element is the global `e`. Its content box starts at (0, 0) and is ten characters, of 5 by 10
    // pixels, wide. An input is 20 pixels high, a text area three lines.
    void show(const std::string& markup, const std::string& style = "") {
        if (window_) window_->destroy();
        window_ = &host.create_window();
        window_->load_html(R"(<html><head><style>
            body { width: 100%; height: 100%; font-size: 10px }
            input, textarea { width: 50px; height: 20px; border: 0px none black; padding: 0px }
            textarea { height: 30px })" +
                           style + "</style></head><body>" + markup + R"(<script>
            globalThis.e = document.querySelector("input, textarea");
            globalThis.seen = [];
            for (const type of ["input", "change", "blur"]) {
                e.addEventListener(type, (event) => seen.push(`${type}(${event.data ?? ""})`));
            }
            </script></body></html>)");
        host.run_frames(3);
    }

    // Words are keys ("Left", "^A" with Control), and anything else is typed. A frame follows each.
    void play(std::string_view words) {
        static const std::map<std::string, uint32_t> kKeys = {{"Back", 8},   {"Enter", 13}, {"End", 35},
                                                              {"Home", 36},  {"Left", 37},  {"Up", 38},
                                                              {"Right", 39}, {"Down", 40},  {"Del", 46}};
        for (const std::string& word : split_string(words, " ", true)) {
            if (kKeys.contains(word)) {
                key(kKeys.at(word));
            } else if (word.starts_with('^')) {
                key(static_cast<uint32_t>(word[1]), OV_MODIFIER_CONTROL);
            } else {
                type(word);
            }
            host.run_frames();
        }
    }

    int type(const std::string& text) {
        return OvOnKeyBoardInput(window().handle, text.c_str(), false, false, false);
    }
    int replace(const char* text) { return OvOnKeyBoardInput(window().handle, text, false, false, true); }
    int commit(const char* text, bool is_final) {
        return OvOnKeyBoardInput(window().handle, text, true, is_final, false);
    }
    void key(uint32_t code, uint8_t modifiers = 0) {
        for (const bool down : {true, false}) OvOnKeyEvent(window().handle, code, modifiers, down);
    }
    void button(int x, int y, bool down) {
        OvOnMouseEvent(window().handle, x, y, 0, 0, OV_BUTTON_PRIMARY, down);
    }
    void click(int x, int y) {
        for (const bool down : {true, false}) button(x, y, down);
        host.run_frames();
    }
    // The drag starts at `from`, having been pressed well away from it.
    void drag(int press_x, std::pair<int, int> from, std::pair<int, int> to) {
        button(press_x, from.second, true);
        for (const auto& [x, y] : {from, to}) OvOnMouseEvent(window().handle, x, y, 0, 0, 0, false);
        host.run_frames();
        button(to.first, to.second, false);
        host.run_frames();
    }

    std::string eval(const std::string& code) { return window().eval(code); }
    void run(const std::string& code) {
        EXPECT_EQ(eval(code + "; 'done'"), "done");
        host.run_frames(2);
    }
    void focus() { run("e.focus()"); }
    std::string value() { return eval("e.value"); }
    // The events since the last call.
    std::string seen() { return eval("seen.splice(0).join(' ')"); }

    // The frame's texts as "text@x,y", its highlights as "[x,y wxh]" and its caret as "|x,y", all in the
    // coordinates of the enclosing clip, which is at the window's origin.
    std::string drawn() {
        std::vector<std::string> parts;
        for (const host::Command& command : window().frame) {
            if (const auto* text = std::get_if<OvDrawTextBuffer>(&command.record)) {
                parts.push_back(
                    string_format("%s@%g,%g", command.text.c_str(), text->matrix.e, text->matrix.f + 0));
            } else if (const auto* box = std::get_if<OvDrawRectBuffer>(&command.record)) {
                parts.push_back(string_format("[%g,%g %gx%g]", box->matrix.e + box->rect.x,
                                              box->matrix.f + box->rect.y + 0, box->rect.width,
                                              box->rect.height));
            } else if (const auto* line = std::get_if<OvDrawLineBuffer>(&command.record)) {
                parts.push_back(string_format("|%g,%g", line->matrix.e + line->start.x,
                                              line->matrix.f + line->start.y + 0));
            }
        }
        return join_string(parts, " ");
    }

    TestWindow& window() { return *window_; }
    void TearDown() override {
        EXPECT_THAT(host.take_problems(), testing::IsEmpty());
        widths_unknown = false;
    }

    // Every text that the host was asked to measure.
    inline static std::string measured;
    // While set the host answers 0, which the engine keeps for no character, so every measuring reaches it.
    inline static bool widths_unknown = false;
    RecordingHost host{[](OvHostCallbacks& callbacks) {
        static OvHostCallbacks plain;
        plain = callbacks;
        callbacks.char_width = [](uint32_t id, uint32_t character, int32_t font) {
            append_utf8(measured, character);
            return widths_unknown ? 0 : plain.char_width(id, character, font);
        };
    }};

private:
    TestWindow* window_ = nullptr;
};

// What an element with this markup holds, and has fired, after it was focused and the words were played.
struct EditCase {
    std::string markup;
    std::string words;
    std::string value;
    std::optional<std::string> events = {};
};

class EditTest : public FormTest {
protected:
    void check(const std::vector<EditCase>& cases) {
        for (const EditCase& row : cases) {
            SCOPED_TRACE(row.markup + " " + row.words);
            show(row.markup);
            focus();
            play(row.words);
            EXPECT_EQ(value(), row.value);
            EXPECT_EQ(row.events ? std::optional(seen()) : std::nullopt, row.events);
        }
    }
};

}  // namespace orvane::test
