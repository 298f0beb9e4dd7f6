// The keyframes of one property within one clip.
#pragma once

#include <algorithm>
#include <vector>

#include "common/public/km_alloc.h"
#include "core/html/animation/AnimatableProperty.h"
#include "core/html/animation/animated_values.h"
#include "core/html/css/H5CssAnimation.h"

namespace orvane {

// Orders keyframes by ascending `offset`; equal offsets keep their order. A rule may have many thousands.
template <class Keyframe>
void sort_by_offset(std::vector<Keyframe>& keyframes) {
    std::stable_sort(keyframes.begin(), keyframes.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.offset < b.offset; });
}

class TrackBase : public TrackedAllocation {
public:
    explicit TrackBase(const AnimatablePropertyEntry& property) : property_(property) {}
    virtual ~TrackBase() = default;

    const AnimatablePropertyEntry& property() const { return property_; }

    // Percentages in a transform refer to the size that `element` has now.
    virtual void add_keyframe(H5ElementTag& element, float offset, const H5PropertyValue& declaration) = 0;
    virtual void sort_keyframes() = 0;

    // `t` is the clip's running time. The track must be sorted and have keyframes at 0 and at 1. Lengths
    // take the font-relative units of `element`.
    StyleChange apply(float t, const H5CssAnimation& animation, H5CSSStyles& styles,
                      const H5ElementTag& element) const {
        return property_.apply_track(*this, t, animation, styles, element) ? property_.effect
                                                                           : StyleChange::None;
    }

private:
    const AnimatablePropertyEntry& property_;
};

template <typename T>
class Track final : public TrackBase {
public:
    using ReadKeyframe = T (*)(const H5PropertyValue& declaration, H5ElementTag& element);

    // `base` shows whenever the animation neither runs nor fills. `read` gives the value of a keyframe.
    Track(const AnimatablePropertyEntry& property, const T& base, ReadKeyframe read = read_keyframe_value<T>)
        : TrackBase(property), read_(read), base_(base) {}

    void add_keyframe(H5ElementTag& element, float offset, const H5PropertyValue& declaration) override {
        keyframes_.push_back({offset, read_(declaration, element)});
    }

    void sort_keyframes() override { sort_by_offset(keyframes_); }

    T value_at(float t, const H5CssAnimation& animation) const {
        if (animation.has_started(t) && animation.has_finished(t)) {
            // The last keyframe, whichever way the last iteration ran.
            return animation.fills_forwards() ? keyframes_.back().value : base_;
        }
        // A progress that equals an offset belongs to the interval that ends there.
        const float progress = animation.progress(t);
        size_t index = 0;
        while (index + 2 < keyframes_.size() && progress > keyframes_[index + 1].offset) ++index;
        const Keyframe& from = keyframes_[index];
        const Keyframe& to = keyframes_[index + 1];

        if (!animation.has_started(t)) return animation.fills_backwards() ? from.value : base_;
        const float local = H5CssTimingFunction::segment_progress(progress, from.offset, to.offset);
        return blend_values(from.value, to.value, animation.ease(local));
    }

private:
    struct Keyframe {
        float offset;
        T value;
    };

    ReadKeyframe read_;
    std::vector<Keyframe> keyframes_;
    T base_;
};

}  // namespace orvane
