/*
 * Builds an element's transitions from the four longhand texts and runs them on one clock.
 * `update` replaces the whole set, and `advance` moves the clock and the phases. The const calls
 * evaluate the same transitions at a chosen time and leave both alone.
 */
#include "core/html/animation/H5CssTransitionArray.h"

#include <algorithm>
#include <limits>

#include "core/html/animation/H5CssTransition.h"
#include "core/html/css/css_text.h"

namespace orvane {
namespace {

// A comma does not separate: in "opacity, width" the first name is "opacity,".
css_text::Tokens split_transition_list(std::string_view text) {
    return css_text::split_quoted(text, " \t\n");
}

// A short list does not repeat its last entry, as it would for animations.
std::string_view entry_or_empty(const css_text::Tokens& list, size_t index) {
    return index < list.size() ? list[index] : std::string_view();
}

}  // namespace

// Kept out of the header, where `H5CssTransitionBase` is only an incomplete type that cannot be
// deleted.
H5CssTransitionArray::H5CssTransitionArray() = default;
H5CssTransitionArray::~H5CssTransitionArray() = default;

void H5CssTransitionArray::update(const H5CssTransitionTexts& texts, const H5CSSStyles& from,
                                  const H5CSSStyles& to) {
    clear();
    const css_text::Tokens names = split_transition_list(texts.names);
    const css_text::Tokens durations = split_transition_list(texts.durations);
    const css_text::Tokens delays = split_transition_list(texts.delays);
    // Timing functions need their own splitter: cut at blanks, "cubic-bezier(0.1, 0.7, 1, 0.1)"
    // would become four entries.
    const css_text::Tokens timings =
        css_text::split_functions(texts.timing_functions, css_text::kListSeparators);

    for (size_t i = 0; i < names.size(); ++i) {
        const AnimatablePropertyEntry* property = find_animatable_property(Atom::find(names[i]));
        // A skipped name still uses up its position. For "opacity foo width" with "1s 2s 3s",
        // where foo is unknown, width takes 3s. Of a repeated name, the first entry wins.
        if (!property || has_property(property->name)) continue;
        transitions_.push_back(property->make_transition(*property, from, to));
        transitions_.back()->configure(entry_or_empty(durations, i), entry_or_empty(timings, i),
                                       entry_or_empty(delays, i));
    }
    // Pages see this order: of two transitions that end in one frame, only the first is reported.
    std::ranges::sort(transitions_, {}, [](const auto& transition) { return transition->property().view(); });
}

void H5CssTransitionArray::clear() {
    transitions_.clear();
    elapsed_ = 0;
}

StyleChange H5CssTransitionArray::advance(double dt, H5ElementTag& element) {
    // Summed in double and narrowed only for use, so that rounding does not pile up over many
    // short frames.
    elapsed_ += dt;
    StyleChange change = StyleChange::None;
    for (const auto& transition : transitions_)
        change |= transition->update(static_cast<float>(elapsed_), element);
    return change;
}

StyleChange H5CssTransitionArray::apply_current(H5CSSStyles& styles, const H5ElementTag& element) const {
    return apply(static_cast<float>(elapsed_), styles, element);
}

StyleChange H5CssTransitionArray::apply_targets(H5CSSStyles& styles, const H5ElementTag& element) const {
    // At infinite time any transition with a finite delay and duration counts as finished, so
    // `value_at` returns its target without blending.
    return apply(std::numeric_limits<float>::infinity(), styles, element);
}

StyleChange H5CssTransitionArray::apply(float t, H5CSSStyles& styles, const H5ElementTag& element) const {
    StyleChange change = StyleChange::None;
    for (const auto& transition : transitions_) change |= transition->apply(t, styles, element);
    return change;
}

bool H5CssTransitionArray::has_property(Atom name) const {
    return std::ranges::any_of(transitions_,
                               [name](const auto& transition) { return transition->property() == name; });
}

// An ended transition does not count yet, as it has one more value to write.
bool H5CssTransitionArray::finished() const {
    return std::ranges::all_of(
        transitions_, [](const auto& transition) { return transition->phase() == PlayPhase::Finished; });
}

}  // namespace orvane
