// An element's transitions and keyframe animations. The element makes it on first need and keeps it.
#pragma once

#include "common/public/km_alloc.h"
#include "core/html/animation/H5CssAnimationClip.h"
#include "core/html/animation/H5CssTransitionArray.h"

namespace orvane {

struct AnimationComponent : TrackedAllocation {
    H5CssTransitionArray transitions;
    H5CssAnimationList animations;
    H5CssAnimationClipArray clips;

    // Whether the next frame has something to advance.
    bool is_playing() const { return !transitions.finished() || clips.is_playing(animations); }
    // Whether the animation step visits the element on every frame: it has animations, which hold their
    // values also while paused or once ended, or a transition that has yet to end.
    bool holds_values() const { return !animations.empty() || !transitions.finished(); }
};

}  // namespace orvane
