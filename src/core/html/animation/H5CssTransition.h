// One property of one element on its way from the value it showed to its new computed value.
#pragma once

#include <string_view>

#include "common/public/km_alloc.h"
#include "core/html/animation/AnimatableProperty.h"
#include "core/html/animation/animated_values.h"
#include "core/html/css/H5CssAnimation.h"

namespace orvane {

// Every `t` is in seconds on the clock of the element's transition array.
class H5CssTransitionBase : public TrackedAllocation {
public:
    explicit H5CssTransitionBase(const AnimatablePropertyEntry& property) : property_(property) {}
    virtual ~H5CssTransitionBase() = default;

    // An unreadable time is 0 s, and an unreadable timing function is "ease".
    void configure(std::string_view duration, std::string_view timing, std::string_view delay);

    Atom property() const { return property_.name; }
    PlayPhase phase() const { return phase_; }

    bool started(float t) const { return t - delay_.seconds >= 0; }
    bool finished(float t) const { return t - delay_.seconds >= duration_.seconds; }

    // One frame: takes at most one step to the next phase, tells the element, and writes the value.
    StyleChange update(float t, H5ElementTag& element);
    StyleChange apply(float t, H5CSSStyles& styles, const H5ElementTag& element) const;

protected:
    float eased_progress(float t) const {
        return timing_.evaluate(iteration_progress(t, duration_.seconds, delay_.seconds));
    }

private:
    void update_state(float t, H5ElementTag& element);

    const AnimatablePropertyEntry& property_;
    H5CssTime duration_;
    H5CssTimingFunction timing_;
    H5CssTime delay_;
    PlayPhase phase_ = PlayPhase::Waiting;
};

template <typename T>
class H5CssTransition final : public H5CssTransitionBase {
public:
    H5CssTransition(const AnimatablePropertyEntry& property, const T& from, const T& to)
        : H5CssTransitionBase(property), from_(from), to_(to) {}

    T value_at(float t) const {
        if (!started(t)) return from_;
        return finished(t) ? to_ : blend_values(from_, to_, eased_progress(t));
    }

private:
    T from_;
    T to_;
};

}  // namespace orvane
