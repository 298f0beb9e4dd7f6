// The events of CSS animations, transitions and Lottie animations.
#pragma once

#include "core/script/ElementEvent.h"

namespace orvane {

// "animationstart", "animationiteration" and "animationend", with the animation's name.
class AnimationEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(AnimationEvent);

    AnimationEvent(EventTarget* target, std::string_view name, std::string_view type)
        : ElementEvent(target, type), name_(name) {}

private:
    std::string name_;
};

// "transitionstart" and "transitionend", with the property's name.
class TransitionEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(TransitionEvent);

    TransitionEvent(EventTarget* target, std::string_view name, std::string_view type)
        : ElementEvent(target, type), name_(name) {}

private:
    std::string name_;
};

// "enterframe".
class LottieEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(LottieEvent);

    LottieEvent(EventTarget* target, std::string_view type, int32_t frame)
        : ElementEvent(target, type), current_frame_(frame) {}

private:
    int32_t current_frame_;
};

}  // namespace orvane
