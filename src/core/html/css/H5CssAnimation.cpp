/*
 * Splits the texts of the animation longhands into entries, builds one animation for each name,
 * and turns running time into an iteration and a progress. parse_list pairs the entries by index,
 * and each animation then hands its duration, delay, count and direction to the two timing
 * functions. The token tests at the end share their keyword lists with the field parsers.
 */
#include "core/html/css/H5CssAnimation.h"

#include <cmath>

#include "common/public/number_util.h"
#include "core/html/css/css_text.h"
#include "core/html/css/keywords.h"

namespace orvane {
namespace {

// Each in the order of its enumeration. There is no reverse direction: the shorthand takes these words as
// directions, so that they do not end its entry, and they play as normal.
constexpr std::string_view kDirectionNames = "normal;alternate";
// Kept apart because a word's position in kDirectionNames becomes its enumerator: added there,
// these would give 2 and 3, which AnimationDirection does not have.
constexpr std::string_view kReverseDirectionNames = "reverse;alternate-reverse";
constexpr std::string_view kFillModeNames = "none;forwards;backwards;both";
constexpr std::string_view kPlayStateNames = "running;paused";

// An integer, or a keyword in any letter case; anything else is the first enumerator.
template <typename Enum>
Enum parse_animation_field(std::string_view text, std::string_view names) {
    // An integer is cast unchecked. A direction of 2 plays as normal, since iteration_progress
    // compares with Alternate alone, and a fill mode of 7 fills forwards.
    return is_integer_text(text) ? static_cast<Enum>(parse_int(text))
                                 : parse_keyword(to_lower(text), names, Enum{});
}

int32_t parse_iteration_count(std::string_view text) {
    if (is_integer_text(text)) return parse_int(text);
    return equals_ignore_case(text, "infinite") ? H5CssAnimation::kInfinite : 1;
}

}  // namespace

H5CssTime H5CssTime::from_string(std::string_view text) {
    if (css_text::has_unit(text, "ms")) return {static_cast<float>(parse_double(text) * 0.001)};
    return {css_text::has_unit(text, "s") ? parse_float(text) : 0.0f};
}

// A bare "0" is no time here, for want of a unit, although H5CssTime::from_string still reads it
// as 0 seconds.
bool is_time_text(std::string_view text) {
    return css_text::has_unit(text, "ms") || css_text::has_unit(text, "s");
}

uint32_t iteration_index(float t, float duration, float delay) {
    if (t - delay < 0 || duration <= 0) return 0;
    return static_cast<uint32_t>(truncate_to_int((t - delay) / duration));
}

float iteration_progress(float t, float duration, float delay, int32_t iteration_count,
                         AnimationDirection direction) {
    if (t - delay < 0 || duration <= 0) return 0;
    const float position = (t - delay) / duration;
    const int32_t iteration = truncate_to_int(position);
    // The end itself belongs here: at t = 2 with duration 2, no delay and a count of 1, the
    // position is 1, whose fraction would jump back to 0. A count of 0 gives 1 as soon as the
    // delay is over.
    if (iteration_count >= 0 && iteration >= iteration_count) return 1;
    // A tiny duration can overflow the division, and infinity minus infinity below would be NaN.
    if (!std::isfinite(position)) return 0;
    const float progress = position - std::trunc(position);
    // Odd iterations of an alternating animation run backwards: t = 3.5 with duration 2 and no
    // delay is position 1.75, so 0.75 becomes 0.25.
    return direction == AnimationDirection::Alternate && iteration % 2 == 1 ? 1 - progress : progress;
}

H5CssValueList H5CssValueList::of_words(std::string_view text) {
    H5CssValueList list;
    list.entries_ = css_text::split_quoted(text, css_text::kListSeparators);
    return list;
}

// Keeps "cubic-bezier(0.1, 0.7, 1, 0.1), ease" as two entries, where of_words would cut it into
// five.
H5CssValueList H5CssValueList::of_functions(std::string_view text) {
    H5CssValueList list;
    list.entries_ = css_text::split_functions(text, css_text::kListSeparators);
    return list;
}

H5CssAnimationList H5CssAnimation::parse_list(const H5CssAnimationTexts& texts) {
    const auto names = H5CssValueList::of_words(texts.names);
    const auto durations = H5CssValueList::of_words(texts.durations);
    const auto timings = H5CssValueList::of_functions(texts.timing_functions);
    const auto delays = H5CssValueList::of_words(texts.delays);
    const auto counts = H5CssValueList::of_words(texts.iteration_counts);
    const auto directions = H5CssValueList::of_words(texts.directions);
    const auto play_states = H5CssValueList::of_words(texts.play_states);
    const auto fill_modes = H5CssValueList::of_words(texts.fill_modes);

    // The names alone set the length: three names with durations "1s, 2s" get 1, 2 and 2 seconds,
    // and surplus durations are ignored. Names are copied, since the value lists only view the
    // caller's text.
    H5CssAnimationList list;
    list.reserve(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        list.push_back({
            .name = std::string(names[i]),
            .duration = H5CssTime::from_string(durations[i]),
            .timing = H5CssTimingFunction::from_string(timings[i]),
            .delay = H5CssTime::from_string(delays[i]),
            .iteration_count = parse_iteration_count(counts[i]),
            .direction = parse_animation_field<AnimationDirection>(directions[i], kDirectionNames),
            .play_state = parse_animation_field<AnimationPlayState>(play_states[i], kPlayStateNames),
            .fill_mode = parse_animation_field<AnimationFillMode>(fill_modes[i], kFillModeNames),
        });
    }
    return list;
}

bool H5CssAnimation::has_names(const H5CssAnimationList& list, std::string_view names) {
    const auto wanted = H5CssValueList::of_words(names);
    // Needed because a short value list repeats its last entry: without it, a list of "a" and "a"
    // would match the single name "a".
    if (wanted.size() != list.size()) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name != wanted[i]) return false;
    }
    return true;
}

void H5CssAnimation::set_play_states(H5CssAnimationList& list, std::string_view text) {
    // Stricter than parse_list: here only the keyword in lower case pauses.
    const auto states = H5CssValueList::of_words(text);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].play_state = parse_keyword(states[i], kPlayStateNames, AnimationPlayState::Running);
    }
}

bool H5CssAnimation::is_direction(std::string_view token) {
    const std::string word = to_lower(token);
    return value_in_list(word, kDirectionNames) || value_in_list(word, kReverseDirectionNames);
}

bool H5CssAnimation::is_fill_mode(std::string_view token) {
    return value_in_list(to_lower(token), kFillModeNames);
}

bool H5CssAnimation::is_play_state(std::string_view token) {
    return value_in_list(to_lower(token), kPlayStateNames);
}

bool H5CssAnimation::is_iteration_count(std::string_view token) {
    return is_integer_text(token) || equals_ignore_case(token, "infinite");
}

}  // namespace orvane
