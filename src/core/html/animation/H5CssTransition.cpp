/*
 * Carries one transition through its phases and writes its value until it has finished. The value
 * follows from the time passed in, so `apply` can be asked for any moment without side effects on
 * the phase; only `update` moves the phase and raises events.
 */
#include "core/html/animation/H5CssTransition.h"

namespace orvane {

void H5CssTransitionBase::configure(std::string_view duration, std::string_view timing,
                                    std::string_view delay) {
    duration_ = H5CssTime::from_string(duration);
    timing_ = H5CssTimingFunction::from_string(timing);
    delay_ = H5CssTime::from_string(delay);
}

StyleChange H5CssTransitionBase::update(float t, H5ElementTag& element) {
    // The step that finishes the transition is the last to write.
    const StyleChange change = apply(t, element.mutable_styles(), element);
    update_state(t, element);
    return change;
}

StyleChange H5CssTransitionBase::apply(float t, H5CSSStyles& styles, const H5ElementTag& element) const {
    const bool changed =
        phase_ != PlayPhase::Finished && property_.apply_transition(*this, t, styles, element);
    return changed ? property_.effect : StyleChange::None;
}

// A phase is never skipped: with no delay and a duration of 0.2 s, a first frame at 0.3 s only
// starts the transition, and the next one ends it.
void H5CssTransitionBase::update_state(float t, H5ElementTag& element) {
    if (phase_ == PlayPhase::Waiting && started(t)) {
        phase_ = PlayPhase::Running;
        element.on_transition_start(property().view());
    } else if (phase_ == PlayPhase::Running && finished(t)) {
        phase_ = PlayPhase::Ended;
        element.on_transition_end(property().view());
    } else if (phase_ == PlayPhase::Ended) {
        phase_ = PlayPhase::Finished;
    }
}

}  // namespace orvane
