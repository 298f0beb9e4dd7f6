// When the style passes let an element share its computed style with others.
#pragma once

#include "core/html/animation/AnimationComponent.h"
#include "core/html/dom/H5ElementTag.h"

namespace orvane {

// An element whose animations or transitions write its style on every frame keeps a record of its own, so
// that a frame copies nothing.
inline bool may_share_styles(const H5ElementTag& element) {
    const AnimationComponent* component = element.get_animation_component();
    return !component || !component->holds_values();
}

}  // namespace orvane
