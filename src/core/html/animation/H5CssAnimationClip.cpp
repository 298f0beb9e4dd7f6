/*
 * Turns a keyframes rule into one sorted track per animatable property and plays the tracks into
 * an element's computed style. The array pairs clips with the entries of the animation list by
 * index, and `setup` must come before the frames that `update` advances. In a frame, a clip first
 * adds the time, then moves its phase and raises events, and last lets its tracks write. The phase
 * serves the events and `is_playing`; what a track writes depends on the elapsed time and the
 * animation alone.
 */
#include "core/html/animation/H5CssAnimationClip.h"

#include <algorithm>
#include <cmath>

#include "core/html/animation/Track.h"
#include "core/html/css/H5StyleSheet.h"

namespace orvane {
namespace {

// An end that the rule leaves out takes the property's initial value, not the element's own.
void add_end_keyframe(TrackBase& track, H5ElementTag& element, float offset, const H5Style& declared) {
    const AnimatablePropertyEntry& property = track.property();
    if (const H5PropertyValue* declaration = declared.find(property.name)) {
        track.add_keyframe(element, offset, *declaration);
    } else {
        track.add_keyframe(element, offset,
                           *make_object<H5PropertyValue>(property.name, property.initial_value, false));
    }
}

// Offsets outside 0 to 1 stay, but one that is not a number at all, or infinitely far, is left out: it
// would turn the progress of its interval into NaN.
void add_inner_keyframes(TrackBase& track, H5ElementTag& element, const H5CssKeyframes& rule) {
    for (const H5CssKeyframe& keyframe : rule.keyframes) {
        const float offset = keyframe.offset.value;
        // The ends are already in the track, from the merged styles that `build` passes to
        // `add_end_keyframe`. Adding 0 or 1 again here would leave duplicates at the ends.
        if (offset == 0 || offset == 1 || !std::isfinite(offset)) continue;
        if (const H5PropertyValue* declaration = keyframe.style.find(track.property().name))
            track.add_keyframe(element, offset, *declaration);
    }
}

}  // namespace

H5CssAnimationClip::H5CssAnimationClip() = default;
H5CssAnimationClip::H5CssAnimationClip(H5CssAnimationClip&&) noexcept = default;
H5CssAnimationClip::~H5CssAnimationClip() = default;

void H5CssAnimationClip::build(const H5CssKeyframes& rule, H5ElementTag& element, const H5CSSStyles& base) {
    name_ = rule.name;
    const H5Style animated = rule.merge_range(0, 1);
    const H5Style first = rule.merge_range(0, 0);
    const H5Style last = rule.merge_range(1, 1);

    for (const ObjectPtr<H5PropertyValue>& declaration : animated.declarations()) {
        const AnimatablePropertyEntry* property = find_animatable_property(declaration->property());
        if (!property) continue;
        TrackBase& track = *tracks_.emplace_back(property->make_track(*property, base));
        // Both ends go in whether declared or not, since `Track::value_at` reads a keyframe and
        // its successor without checking that they exist. A rule with a stop at 0.5 pushes 0, 1,
        // 0.5, and the sort makes that 0, 0.5, 1.
        add_end_keyframe(track, element, 0, first);
        add_end_keyframe(track, element, 1, last);
        add_inner_keyframes(track, element, rule);
        track.sort_keyframes();
    }
    std::ranges::sort(tracks_, {}, [](const auto& track) { return track->property().name; });
}

StyleChange H5CssAnimationClip::update(float dt, const H5CssAnimation& animation, H5ElementTag& element) {
    StyleChange change = StyleChange::None;
    // Returns before the time is added, so a paused clip resumes at the moment where it stopped.
    if (animation.play_state != AnimationPlayState::Running) return change;
    elapsed_ += dt;
    update_state(animation, element);
    if (tracks_.empty()) return change;
    // The tracks write values only: none of them lets another element share the record.
    H5CSSStyles& styles = element.mutable_styles();
    for (const auto& track : tracks_) change |= track->apply(elapsed_, animation, styles, element);
    return change;
}

// Takes one phase per call, however long the frame was, so a start is always reported before its
// end. With no delay, a duration of 1 s and a first frame of 5 s, this call starts the clip, the
// second ends it and the third finishes it. A duration of zero is the exception: start and end
// come in one call.
void H5CssAnimationClip::update_state(const H5CssAnimation& animation, H5ElementTag& element) {
    switch (phase_) {
        case PlayPhase::Waiting:
            if (!animation.has_started(elapsed_)) break;
            phase_ = PlayPhase::Running;
            element.on_animation_start(name_);
            if (animation.duration.seconds == 0) end(element);
            break;
        case PlayPhase::Running:
            if (animation.has_finished(elapsed_)) {
                // Only a difference from the last reported number counts, so a frame that jumps
                // from iteration 0 to 3 raises one event, not three. The frame that ends the
                // animation raises the end event alone.
                end(element);
            } else if (const uint32_t iteration = animation.iteration(elapsed_); iteration != iteration_) {
                iteration_ = iteration;
                element.on_animation_iteration(name_);
            }
            break;
        case PlayPhase::Ended: phase_ = PlayPhase::Finished; break;
        case PlayPhase::Finished: break;
    }
}

void H5CssAnimationClip::end(H5ElementTag& element) {
    phase_ = PlayPhase::Ended;
    element.on_animation_end(name_);
}

void H5CssAnimationClipArray::setup(const H5CssAnimationList& animations, const H5StyleSheet& sheet,
                                    H5ElementTag& element, const H5CSSStyles& base) {
    // Resizing alone would keep the old clips, with their tracks, phases and elapsed times.
    clear();
    clips_.resize(animations.size());
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (animations[i].name == "none") {
            clips_[i].hold_place();
            continue;
        }
        const auto rule = sheet.keyframes().find(animations[i].name);
        // An entry without a rule keeps its unbuilt clip, so the indexes still match the list.
        if (rule != sheet.keyframes().end()) clips_[i].build(rule->second, element, base);
    }
}

StyleChange H5CssAnimationClipArray::update(float dt, const H5CssAnimationList& animations,
                                            H5ElementTag& element) {
    StyleChange change = StyleChange::None;
    for (size_t i = 0; i < clips_.size(); ++i) change |= clips_[i].update(dt, animations[i], element);
    return change;
}

bool H5CssAnimationClipArray::is_playing(const H5CssAnimationList& animations) const {
    for (size_t i = 0; i < clips_.size(); ++i) {
        const bool paused = animations[i].play_state != AnimationPlayState::Running;
        // An ended clip still counts as playing, because it needs one more update to become
        // finished.
        if (!paused && clips_[i].phase() != PlayPhase::Finished) return true;
    }
    return false;
}

}  // namespace orvane
