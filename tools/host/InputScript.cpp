/*
 * Turns the lines of an input file into steps while the constructor reads it, so that a malformed
 * line is reported before the first one is played. Each line goes through Line, whose first word
 * picks a row of kActions; that row's reader takes the arguments and returns a closure holding
 * copies of them. play_frame then calls the current closure and moves on when it returns true.
 * Waiting for the log works across threads: note_log advances an atomic counter, which the waiting
 * steps compare with their own position.
 */
#include "InputScript.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <utility>

#include "Host.h"

namespace host {
namespace {

using Step = InputScript::Step;

struct Keyword {
    std::string_view name;
    int value;
};

constexpr Keyword kTouchPhases[] = {{"began", OV_TOUCH_BEGAN},
                                    {"moved", OV_TOUCH_MOVED},
                                    {"stationary", OV_TOUCH_STATIONARY},
                                    {"ended", OV_TOUCH_ENDED},
                                    {"cancelled", OV_TOUCH_CANCELLED}};
constexpr Keyword kModifiers[] = {{"alt", OV_MODIFIER_ALT},
                                  {"ctrl", OV_MODIFIER_CONTROL},
                                  {"shift", OV_MODIFIER_SHIFT},
                                  {"meta", OV_MODIFIER_META}};

// Reads the words of a line from left to right. Throws UsageError.
class Line {
public:
    // Keeps a view of `text`, so the string must outlive the Line. Skipping blanks here and after
    // each word keeps rest_ either empty or at the start of a word, which at_end and is_comment
    // rely on.
    Line(InputScript& script, std::string_view text) : script(script), rest_(text) { skip_blanks(); }

    bool at_end() const { return rest_.empty(); }
    bool is_comment() const { return rest_.starts_with('#'); }

    std::string_view word() {
        if (at_end()) throw UsageError("an argument is missing");
        const std::string_view word = rest_.substr(0, rest_.find_first_of(kBlanks));
        rest_.remove_prefix(word.size());
        skip_blanks();
        return word;
    }

    // All that is left, which may be nothing.
    std::string text() { return std::string(std::exchange(rest_, {})); }

    template <class T = int32_t>
    T number() {
        // The type's own range still refuses something: for a float, infinity and NaN fail the
        // check.
        return parse_number(word(), std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max());
    }
    template <class T>
    T number_or(T fallback) {
        return at_end() ? fallback : number<T>();
    }

    // The row of `table` that the next word names.
    const auto& choice(const auto& table) {
        const std::string_view name = word();
        const auto row = std::ranges::find_if(table, [name](const auto& each) { return each.name == name; });
        if (row == std::end(table)) throw UsageError("unknown word \"" + std::string(name) + "\"");
        return *row;
    }

    // For read_wait_for, which registers its text with the script.
    InputScript& script;

private:
    static constexpr std::string_view kBlanks = " \t";

    // On a line of nothing but blanks find_first_not_of gives npos; the min turns that into
    // removing everything.
    void skip_blanks() { rest_.remove_prefix(std::min(rest_.find_first_not_of(kBlanks), rest_.size())); }

    std::string_view rest_;
};

// A step that calls `send` with the main window.
Step send_once(auto send) {
    // The window is looked up when the step runs, because Host builds its script before its list
    // of windows.
    return [send](Host& host) {
        send(host.main_window().handle);
        return true;
    };
}

// Which of a button's two changes a line sends.
enum Stroke { kPress = 1, kRelease = 2, kPressAndRelease = kPress | kRelease };

Step send_stroke(Stroke stroke, auto send) {
    return send_once([=](OvWindow* window) {
        // With both bits set, the press and the release go out in the same frame, in that order.
        if (stroke & kPress) send(window, true);
        if (stroke & kRelease) send(window, false);
    });
}

Step read_move(Line& line) {
    // Separate declarators are evaluated in order, so X is read before Y; as arguments of one call
    // their order would be open.
    const int32_t x = line.number(), y = line.number();
    return send_once([=](OvWindow* window) { OvOnMouseEvent(window, x, y, 0, 0, 0, false); });
}

template <Stroke kStroke>
Step read_button(Line& line) {
    const int32_t x = line.number(), y = line.number();
    const auto buttons = line.number_or<uint32_t>(OV_BUTTON_PRIMARY);
    return send_stroke(
        kStroke, [=](OvWindow* window, bool down) { OvOnMouseEvent(window, x, y, 0, 0, buttons, down); });
}

Step read_wheel(Line& line) {
    const int32_t x = line.number(), y = line.number(), vertical = line.number(),
                  horizontal = line.number_or(0);
    return send_once([=](OvWindow* window) { OvOnMouseEvent(window, x, y, vertical, horizontal, 0, false); });
}

Step read_touch(Line& line) {
    const int phase = line.choice(kTouchPhases).value;
    const auto id = line.number<uint32_t>();
    const int32_t x = line.number(), y = line.number();
    return send_once([=](OvWindow* window) { OvOnTouchEvent(window, x, y, id, phase); });
}

template <Stroke kStroke>
Step read_key(Line& line) {
    const auto code = line.number<uint32_t>();
    // Each further word sets a bit, so the order of modifiers and repeats make no difference.
    uint8_t modifiers = 0;
    while (!line.at_end()) modifiers |= static_cast<uint8_t>(line.choice(kModifiers).value);
    return send_stroke(kStroke,
                       [=](OvWindow* window, bool down) { OvOnKeyEvent(window, code, modifiers, down); });
}

enum TextFlag { kCommit = 1, kFinal = 2, kReplace = 4 };

template <int kFlags>
Step read_text(Line& line) {
    // The text is the rest of the line, inner blanks included. For `finish`, kFlags is 1 | 2 = 3,
    // so the commit and final arguments are true and the replace one is false.
    return send_once([text = line.text()](OvWindow* window) {
        OvOnKeyBoardInput(window, text.c_str(), (kFlags & kCommit) != 0, (kFlags & kFinal) != 0,
                          (kFlags & kReplace) != 0);
    });
}

Step read_clipboard(Line& line) {
    return [text = line.text()](Host& host) {
        // An empty TEXT still stores a string, which differs from the initial state of holding no
        // value.
        host.clipboard = text;
        return true;
    };
}

Step read_pad_connect(Line& line) {
    const int32_t index = line.number();
    return send_once([index, id = line.text()](OvWindow*) { OvOnGamepadConnected(index, id.c_str()); });
}

Step read_pad_disconnect(Line& line) {
    return send_once([index = line.number()](OvWindow*) { OvOnGamepadDisconnected(index); });
}

template <bool kDown>
Step read_pad_input(Line& line) {
    const auto index = line.number<uint32_t>(), code = line.number<uint32_t>();
    const float value = line.number_or(0.0f);
    return send_once([=](OvWindow* window) { OvOnGamepadEvent(window, code, index, value, kDown); });
}

Step read_resize(Line& line) {
    const auto width = parse_number(line.word(), 1u, kLargestSide);
    const auto height = parse_number(line.word(), 1u, kLargestSide);
    return [=](Host& host) {
        host.resize_main_window(width, height);
        return true;
    };
}

// The function to call is a template argument, so each notice is a plain function that fits
// Action::read.
template <void (*kNotify)()>
Step read_notice(Line&) {
    return send_once([](OvWindow*) { kNotify(); });
}

Step read_message(Line& line) {
    return send_once([text = line.text()](OvWindow* window) { OvSendMessage(window, text.c_str()); });
}

Step read_wait(Line& line) {
    // The count lives in the stored closure and goes down by one a frame: `wait 3` returns false,
    // false, true, and the following line plays in the fourth frame. The minimum of 1 matters, as
    // a 0 would wrap round at the first decrement.
    return [left = parse_number(line.word(), 1u, UINT32_MAX)](Host&) mutable { return --left == 0; };
}

Step read_wait_for(Line& line) {
    return line.script.wait_for_log(line.text());
}

Step read_screenshot(Line& line) {
    // Checked while reading, so that a missing name is reported with its line number; the picture
    // is written when the step runs.
    if (line.at_end()) throw UsageError("the file name is missing");
    return [path = line.text()](Host& host) {
        host.save_screenshot(path);
        return true;
    };
}

struct Action {
    std::string_view name;
    std::string_view arguments;
    std::string_view help;
    // Called once, with the action's name already taken. It must use up its arguments, or the
    // constructor reports what is left.
    Step (*read)(Line& line);
};

constexpr Action kActions[] = {
    {"move", "X Y", "move the mouse", read_move},
    {"down", "X Y [MASK]", "press mouse buttons (1, the primary one)", read_button<kPress>},
    {"up", "X Y [MASK]", "release them", read_button<kRelease>},
    {"click", "X Y [MASK]", "both", read_button<kPressAndRelease>},
    {"wheel", "X Y DY [DX]", "turn the wheel", read_wheel},
    {"touch", "PHASE ID X Y", "began, moved, stationary, ended or cancelled", read_touch},
    {"keydown", "CODE [MOD...]", "press a key, with alt, ctrl, shift or meta", read_key<kPress>},
    {"keyup", "CODE [MOD...]", "release it", read_key<kRelease>},
    {"key", "CODE [MOD...]", "both", read_key<kPressAndRelease>},
    {"text", "TEXT", "type at the caret", read_text<0>},
    {"replace", "TEXT", "type over the whole value", read_text<kReplace>},
    {"commit", "TEXT", "commit the whole value", read_text<kCommit>},
    {"finish", "TEXT", "commit it and end the editing", read_text<kCommit | kFinal>},
    {"clipboard", "TEXT", "put TEXT on the clipboard; key 86 ctrl pastes it", read_clipboard},
    {"pad-connect", "N NAME", "connect gamepad N", read_pad_connect},
    {"pad-disconnect", "N", "disconnect it", read_pad_disconnect},
    {"pad-down", "N CODE [VALUE]", "press one of its buttons", read_pad_input<true>},
    {"pad-up", "N CODE [VALUE]", "release it", read_pad_input<false>},
    {"pad-axis", "N CODE VALUE", "move an axis; 228 and 229 scroll", read_pad_input<false>},
    {"resize", "W H", "resize the window", read_resize},
    {"background", "", "the game goes to the background", read_notice<OvEnterBackground>},
    {"foreground", "", "and comes back", read_notice<OvEnterForeground>},
    {"message", "TEXT", "send a message to the page", read_message},
    {"wait", "N", "let N frames pass", read_wait},
    {"wait-for", "TEXT", "wait until a log line contains TEXT", read_wait_for},
    {"screenshot", "FILE.png", "draw the last frame", read_screenshot},
};

}  // namespace

InputScript::InputScript(const std::string& path) {
    if (path.empty()) return;
    std::ifstream file(path);
    int number = 0;
    for (std::string text; std::getline(file, text);) {
        ++number;
        // CRLF line ends leave a carriage return behind, which would end up in text arguments and
        // make an empty line look like an unknown word.
        if (text.ends_with('\r')) text.pop_back();
        Line line(*this, text);
        if (line.at_end() || line.is_comment()) continue;
        try {
            steps_.push_back(line.choice(kActions).read(line));
            if (!line.at_end()) throw UsageError("unexpected \"" + line.text() + "\"");
        } catch (const UsageError& error) {
            throw UsageError(path + ", line " + std::to_string(number) + ": " + error.what());
        }
    }
    // A file that did not open never reaches its end, so this covers it as well as a failed read.
    if (!file.eof()) throw UsageError("cannot read " + path);
}

void InputScript::play_frame(Host& host) {
    if (!is_finished() && steps_[next_step_](host)) ++next_step_;
}

// The first text gets count 1, the second 2. A text logged before its step is reached has already
// been counted, so that step ends at once. Capturing `this` works because the atomic member keeps
// the class from being copied or moved.
Step InputScript::wait_for_log(std::string text) {
    awaited_texts_.push_back(std::move(text));
    return [this, count = awaited_texts_.size()](Host&) { return texts_seen_ >= count; };
}

// Looks for one text at a time: a later text logged ahead of an earlier one is not counted, and a
// line counts for at most one. Reads awaited_texts_ without a lock, which relies on the list no
// longer growing by then.
void InputScript::note_log(std::string_view line) {
    size_t next = texts_seen_;
    if (next < awaited_texts_.size() && line.find(awaited_texts_[next]) != line.npos) {
        // Two threads may match the same text at once. The exchange succeeds for one of them; an
        // increment by both would skip the text after it.
        texts_seen_.compare_exchange_strong(next, next + 1);
    }
}

std::string describe_input_actions() {
    std::string text;
    for (const Action& action : kActions) text += help_line(action.name, action.arguments, action.help);
    return text;
}

}  // namespace host
