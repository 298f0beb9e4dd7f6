// An element's animation list as its animation-* properties give it, and the rules that turn running time
// into progress.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/html/css/H5CssTimingFunction.h"

namespace orvane {

struct H5CssTime {
    float seconds = 0;

    // A number in s or ms; 0 without a unit.
    static H5CssTime from_string(std::string_view text);
};

bool is_time_text(std::string_view text);

// Pages may write any of these as an integer, so a value can lie outside its enumerators.
enum class AnimationDirection : int32_t { Normal, Alternate };
enum class AnimationFillMode : int32_t { None, Forwards, Backwards, Both };
enum class AnimationPlayState : int32_t { Running, Paused };

// The iteration, from 0, that is running at time `t`.
uint32_t iteration_index(float t, float duration, float delay);

// The progress in [0, 1] within that iteration. Past the last iteration it is 1 in either direction; a
// negative count never ends.
float iteration_progress(float t, float duration, float delay, int32_t iteration_count = 1,
                         AnimationDirection direction = AnimationDirection::Normal);

// A property that holds one entry for each animation or transition. It views the text it was made from.
class H5CssValueList {
public:
    // Entries are separated by commas or blanks, except inside double quotes.
    static H5CssValueList of_words(std::string_view text);
    // The same, except inside parentheses.
    static H5CssValueList of_functions(std::string_view text);

    size_t size() const { return entries_.size(); }

    // A short list repeats its last entry; an empty one gives empty text.
    std::string_view operator[](size_t index) const {
        if (entries_.empty()) return {};
        return index < entries_.size() ? entries_[index] : entries_.back();
    }

private:
    std::vector<std::string_view> entries_;
};

// The eight animation longhands; each default stands for an undeclared property.
struct H5CssAnimationTexts {
    std::string_view names;
    std::string_view durations = "0";
    std::string_view timing_functions = "ease";
    std::string_view iteration_counts = "1";
    std::string_view delays = "0";
    std::string_view directions = "normal";
    std::string_view play_states = "running";
    std::string_view fill_modes = "none";
};

struct H5CssAnimation;
using H5CssAnimationList = std::vector<H5CssAnimation>;

struct H5CssAnimation {
    static constexpr int32_t kInfinite = -1;

    std::string name = "none";
    H5CssTime duration;
    H5CssTimingFunction timing;
    H5CssTime delay;
    int32_t iteration_count = 1;
    AnimationDirection direction = AnimationDirection::Normal;
    AnimationPlayState play_state = AnimationPlayState::Running;
    AnimationFillMode fill_mode = AnimationFillMode::None;

    // One entry for each name.
    static H5CssAnimationList parse_list(const H5CssAnimationTexts& texts);

    // Whether `list` holds exactly the names of an animation-name value, however they are separated.
    static bool has_names(const H5CssAnimationList& list, std::string_view names);

    // Changes nothing but the play states.
    static void set_play_states(H5CssAnimationList& list, std::string_view text);

    // These tell the tokens of the shorthand apart.
    static bool is_direction(std::string_view token);
    static bool is_fill_mode(std::string_view token);
    static bool is_play_state(std::string_view token);
    static bool is_iteration_count(std::string_view token);

    // Whether the first keyframe shows before the start, and the last one after the end.
    bool fills_backwards() const {
        return fill_mode == AnimationFillMode::Backwards || fill_mode == AnimationFillMode::Both;
    }
    bool fills_forwards() const {
        return fill_mode != AnimationFillMode::None && fill_mode != AnimationFillMode::Backwards;
    }

    // `t` is the clip's running time in seconds.
    bool has_started(float t) const { return t - delay.seconds >= 0; }
    bool has_finished(float t) const {
        return iteration_count >= 0 &&
               t - delay.seconds >= duration.seconds * static_cast<float>(iteration_count);
    }
    uint32_t iteration(float t) const { return iteration_index(t, duration.seconds, delay.seconds); }
    float progress(float t) const {
        return iteration_progress(t, duration.seconds, delay.seconds, iteration_count, direction);
    }
    float ease(float x) const { return timing.evaluate(x); }
};

}  // namespace orvane
