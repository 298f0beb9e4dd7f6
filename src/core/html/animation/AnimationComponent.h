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
};

}  // namespace orvane
