/*
 * Cuts text into runs of one kind, makes each run drawable by itself, then places the runs so that
 * drawing from left to right shows them in reading order. split_text_runs picks kinds and lengths
 * through AsciiRules, to_next_strong_kinds looks ahead over the finished list, and VisualOrder
 * takes the runs one by one. The look-ahead needs the whole list, so no run is placed before the
 * cutting ends. VisualOrder carries the current stretch and its insertion index from call to call,
 * so runs must arrive in logical order.
 */
#include "core/html/text/shaping/complex_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "core/html/text/shaping/arabic.h"
#include "core/html/text/shaping/character_classes.h"
#include "core/html/text/shaping/myanmar.h"

namespace orvane {
namespace {

using CharacterTest = bool (*)(char32_t);

struct RunRule {
    RunKind kind;
    CharacterTest belongs;
    bool single = false;              // the run is one code point long
    CharacterTest bridges = nullptr;  // taken into the run when a member follows
};

// The first rule that takes a code point makes the run.
constexpr RunRule kRunRules[] = {
    {RunKind::Arabic, character_class::is_arabic},
    {RunKind::Number, character_class::is_digit, false, character_class::is_number_separator},
    {RunKind::Punctuation, character_class::is_punctuation, true},
    {RunKind::WhiteSpace, character_class::is_white_space, true},
    {RunKind::Latin, character_class::is_latin_letter, false, character_class::is_word_connector},
    {RunKind::Cyrillic, character_class::is_cyrillic},
    {RunKind::Myanmar, character_class::is_myanmar},
    {RunKind::Other, [](char32_t) { return true; }, true},
};

// What the rules answer for each ASCII code point, asked of them once: most text is ASCII, and a look-up
// costs less than the tests of each rule in turn.
class AsciiRules {
public:
    static constexpr size_t kCount = std::size(kRunRules);

    AsciiRules() {
        for (char32_t c = 0; c < kAscii; ++c) {
            // Goes from the last rule to the first, so the lowest matching index is the one left
            // in first_. The last rule takes everything, so no entry stays unset.
            for (size_t rule = kCount; rule-- > 0;) {
                const RunRule& row = kRunRules[rule];
                if (row.belongs(c)) {
                    first_[c] = static_cast<uint8_t>(rule);
                    belongs_[c] |= static_cast<uint16_t>(1u << rule);
                }
                if (row.bridges && row.bridges(c)) bridges_[c] |= static_cast<uint16_t>(1u << rule);
            }
        }
    }

    static const AsciiRules& get() {
        static const AsciiRules rules;
        return rules;
    }

    // The index of the first rule that takes `c`.
    size_t first(char32_t c) const {
        if (c < kAscii) return first_[c];
        // Never reaches the end, because the Other row accepts any code point.
        const auto found =
            std::ranges::find_if(kRunRules, [c](const RunRule& row) { return row.belongs(c); });
        return static_cast<size_t>(found - std::begin(kRunRules));
    }
    bool belongs(size_t rule, char32_t c) const {
        return c < kAscii ? (belongs_[c] >> rule & 1u) != 0 : kRunRules[rule].belongs(c);
    }
    bool bridges(size_t rule, char32_t c) const {
        if (c < kAscii) return (bridges_[c] >> rule & 1u) != 0;
        return kRunRules[rule].bridges && kRunRules[rule].bridges(c);
    }

private:
    static constexpr char32_t kAscii = 0x80;
    static_assert(kCount <= 16, "a rule is one bit of the masks");

    std::array<uint8_t, kAscii> first_{};
    std::array<uint16_t, kAscii> belongs_{};
    std::array<uint16_t, kAscii> bridges_{};
};

// `text` must not be empty, and its first code point must already belong to `rule`. A bridge is
// taken only with a member right after it: with the comma as a separator, "1,234" gives 5, while
// "1," stops at 1.
size_t run_length(const AsciiRules& rules, size_t rule, std::u32string_view text) {
    const auto is_member = [&](size_t index) {
        return index < text.size() && rules.belongs(rule, text[index]);
    };
    size_t length = 1;
    if (kRunRules[rule].single) return length;
    while (is_member(length) || (is_member(length + 1) && rules.bridges(rule, text[length]))) ++length;
    return length;
}

std::u32string drawable_text(std::u32string_view text, RunKind kind, bool host_order) {
    if (kind == RunKind::Myanmar) return convert_myanmar_run(text);
    if (kind != RunKind::Arabic || host_order) return std::u32string(text);
    std::u32string shaped = shape_arabic_run(text);
    // Reversed only after shaping, which is given the run in logical order. From here on the first
    // letter is the rightmost.
    std::reverse(shaped.begin(), shaped.end());
    return shaped;
}

bool is_neutral(RunKind kind) {
    return kind == RunKind::Punctuation || kind == RunKind::WhiteSpace;
}

bool is_left_to_right(RunKind kind) {
    return kind == RunKind::Other || kind == RunKind::Latin || kind == RunKind::Cyrillic ||
           kind == RunKind::Myanmar;
}

// Whether a run joins the stretch of kind `current`. A neutral run does when what follows it would.
bool runs_continue(RunKind current, RunKind kind, RunKind next_strong) {
    // Punctuation after punctuation starts a new stretch, so in a right-to-left line each mark
    // goes to the front in turn.
    if (kind == current) return kind != RunKind::Punctuation;
    // Apart from another number, only left-to-right text carries on after a number, and
    // append_visual_run then gives the stretch that kind: "3D" becomes a Latin one.
    if (current == RunKind::Number) return is_left_to_right(kind);
    const RunKind deciding = is_neutral(kind) ? next_strong : kind;
    if (current == RunKind::Arabic) return deciding == RunKind::Arabic || deciding == RunKind::Number;
    return is_left_to_right(current) &&
           (is_left_to_right(deciding) || deciding == RunKind::Number || deciding == RunKind::WhiteSpace);
}

// Brackets face the other way inside a right-to-left stretch.
void insert_mirrored(std::u32string& line, size_t position, std::u32string_view text, RunKind kind) {
    if (kind == RunKind::Punctuation) {
        line.insert(position, 1, character_class::mirror_bracket(text.front()));
    } else {
        line.insert(position, text);
    }
}

bool needs_preparation(char32_t c) {
    return character_class::is_arabic(c) || character_class::is_myanmar(c);
}

}  // namespace

bool split_text_runs(std::u32string_view text, std::vector<TextRun>& runs, ComplexTextOptions options) {
    const AsciiRules& rules = AsciiRules::get();
    bool has_arabic = false;
    bool after_space = false;
    while (!text.empty()) {
        const char32_t c = text.front();
        // Dropped characters leave after_space alone, so in "a \t b" the second space still counts
        // as repeated and "a b" remains.
        if (options.collapse && (c == '\t' || c == '\n' || (c == ' ' && after_space))) {
            text.remove_prefix(1);
            continue;
        }
        after_space = c == ' ';
        const size_t rule = rules.first(c);
        const RunKind kind = kRunRules[rule].kind;
        const size_t length = run_length(rules, rule, text);
        runs.push_back({drawable_text(text.substr(0, length), kind, options.host_order), kind});
        has_arabic |= kind == RunKind::Arabic;
        text.remove_prefix(length);
    }
    return has_arabic;
}

void to_next_strong_kinds(std::span<RunKind> kinds) {
    RunKind next = RunKind::None;
    // Walks backwards, so `next` already holds the answer when a slot is overwritten. The last run
    // seeds it whatever its kind: Latin, WhiteSpace, Number, Arabic becomes Arabic, Arabic,
    // Arabic, None.
    for (size_t i = kinds.size(); i-- > 0;) {
        const RunKind kind = std::exchange(kinds[i], next);
        if (next == RunKind::None || (!is_neutral(kind) && kind != RunKind::Number)) next = kind;
    }
}

void VisualOrder::append_visual_run(std::u32string& line, std::u32string_view text, RunKind kind,
                                    RunKind next_strong) {
    if (options_.host_order || text.empty()) {
        line += text;
        return;
    }
    // The sign in "1-2" keeps the two numbers in their order, unless the text is Arabic.
    const bool joins_numbers = !options_.left_to_right && !has_arabic_ && current_ == RunKind::Number &&
                               next_strong == RunKind::Number &&
                               character_class::is_number_sign(text.front());
    // Must be asked before current_ changes. For "1-2" in a right-to-left line without Arabic, "1"
    // sets position_ to 1, the sign goes in at 1 and "2" at 2; without joins_numbers the line
    // would read "2-1".
    const bool continues = runs_continue(current_, kind, next_strong);
    if (!joins_numbers && (!continues || current_ == RunKind::Number)) current_ = kind;

    // position_ stays put, so each later run pushes the earlier ones to the right: after "ab ",
    // Arabic A, a space and Arabic B all go in at 3 and leave B, space, A.
    if (continues && current_ == RunKind::Arabic) {
        insert_mirrored(line, position_, text, kind);
    } else if (options_.left_to_right) {
        // Read before the append, so it marks where the Arabic run begins. For other kinds
        // position_ is not used in a left-to-right line.
        position_ = kind == RunKind::Arabic ? line.size() : 0;
        line += text;
    } else if (continues || joins_numbers) {
        line.insert(position_, text);
        position_ += text.size();
    } else {
        // A new stretch goes before all that the line holds. Arabic then grows at index 0, other
        // kinds after their own text.
        insert_mirrored(line, 0, text, kind);
        position_ = kind == RunKind::Arabic ? 0 : text.size();
    }
}

bool prepare_complex_text(std::u32string_view text, std::u32string& output, ComplexTextOptions options) {
    // Most text would come out as it went in.
    if (options.left_to_right && !options.collapse &&
        std::none_of(text.begin(), text.end(), needs_preparation)) {
        output += text;
        return false;
    }
    std::vector<TextRun> runs;
    const bool has_arabic = split_text_runs(text, runs, options);
    std::vector<RunKind> next_strong(runs.size());
    std::ranges::transform(runs, next_strong.begin(), &TextRun::kind);
    to_next_strong_kinds(next_strong);
    VisualOrder order(options, has_arabic);
    for (size_t i = 0; i < runs.size(); ++i)
        order.append_visual_run(output, runs[i].text, runs[i].kind, next_strong[i]);
    return has_arabic;
}

}  // namespace orvane
