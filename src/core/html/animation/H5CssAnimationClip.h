// Running keyframe animations: a clip plays one entry of an element's animation list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/html/animation/AnimatableProperty.h"
#include "core/html/css/H5CssAnimation.h"

namespace orvane {

class H5ElementTag;
class H5StyleSheet;
struct H5CssKeyframes;

// A clip that is never built has no name and writes nothing, but still raises its events.
class H5CssAnimationClip {
public:
    H5CssAnimationClip();
    H5CssAnimationClip(H5CssAnimationClip&&) noexcept;
    ~H5CssAnimationClip();

    // Makes one track for each property of the rule that can move. `base` gives the values that show outside
    // the animation.
    void build(const H5CssKeyframes& rule, H5ElementTag& element, const H5CSSStyles& base);
    // For an entry named none: the clip only holds the entry's place. It is finished from the start, and
    // raises and writes nothing.
    void hold_place() { phase_ = PlayPhase::Finished; }

    // One frame of `dt` seconds. A finished clip goes on writing; a paused one does nothing.
    StyleChange update(float dt, const H5CssAnimation& animation, H5ElementTag& element);

    PlayPhase phase() const { return phase_; }

private:
    void update_state(const H5CssAnimation& animation, H5ElementTag& element);
    void end(H5ElementTag& element);

    std::string name_;
    std::vector<std::unique_ptr<TrackBase>> tracks_;  // in the order of their atoms
    uint32_t iteration_ = 0;                          // the last one reported
    float elapsed_ = 0;
    PlayPhase phase_ = PlayPhase::Waiting;
};

// One clip for each entry of an animation list. Every call takes the list that `setup` was last given.
class H5CssAnimationClipArray {
public:
    // Starts all of them from 0, with the keyframes rules of `sheet`.
    void setup(const H5CssAnimationList& animations, const H5StyleSheet& sheet, H5ElementTag& element,
               const H5CSSStyles& base);
    void clear() { clips_.clear(); }

    // A later clip overwrites what an earlier one wrote.
    StyleChange update(float dt, const H5CssAnimationList& animations, H5ElementTag& element);

    // Whether some clip is neither finished nor paused.
    bool is_playing(const H5CssAnimationList& animations) const;

private:
    std::vector<H5CssAnimationClip> clips_;
};

}  // namespace orvane
