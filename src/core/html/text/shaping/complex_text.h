// Prepares text for a host that draws code points one after another from left to right: cuts it into runs,
// shapes Arabic, re-encodes Myanmar and puts the runs in visual order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

enum class RunKind : uint8_t {
    None,         // before the first run, and after the last
    Other,        // one code point
    Latin,        // a word
    Punctuation,  // one code point
    Number,
    WhiteSpace,  // one code point
    Arabic,
    Cyrillic,
    Myanmar,
};

struct TextRun {
    std::u32string text;
    RunKind kind = RunKind::Other;
};

struct ComplexTextOptions {
    // The host shapes and orders text itself. Myanmar is re-encoded all the same.
    bool host_order = false;
    bool left_to_right = true;
    // Drops tabs, line feeds and repeated spaces.
    bool collapse = false;
};

// Appends the prepared text to `output`. True when the text holds Arabic.
bool prepare_complex_text(std::u32string_view text, std::u32string& output, ComplexTextOptions options = {});

// Appends the runs in logical order, each with its own text ready to draw. True when the text holds Arabic.
bool split_text_runs(std::u32string_view text, std::vector<TextRun>& runs, ComplexTextOptions options = {});

// Replaces the kind of each run, in logical order, with what follows it: the kind of the first later run that
// is not a number, punctuation or white space, failing that the kind of the last run, and None for the last
// run itself.
void to_next_strong_kinds(std::span<RunKind> kinds);

// Builds one line in visual order from its runs in logical order.
class VisualOrder {
public:
    // `has_arabic` is the result of split_text_runs.
    VisualOrder(ComplexTextOptions options, bool has_arabic) : options_(options), has_arabic_(has_arabic) {}

    // `line` is the same string in every call, and is changed by nothing else in between.
    void append_visual_run(std::u32string& line, std::u32string_view text, RunKind kind, RunKind next_strong);

private:
    ComplexTextOptions options_;
    bool has_arabic_;
    RunKind current_ = RunKind::None;  // of the stretch that is being built
    size_t position_ = 0;              // where that stretch takes its next run
};

}  // namespace orvane
