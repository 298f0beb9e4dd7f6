/*
 * Captures the element's style before a change and, when the scope ends, hands it to
 * `update_transitions` as the starting point. Without a snapshot the destructor does nothing, so
 * the constructors alone decide whether transitions restart.
 */
#include "core/html/animation/H5CssTransitionScope.h"

#include <algorithm>

#include "core/html/animation/AnimationComponent.h"
#include "core/html/css/css_text.h"
#include "core/html/style/H5CssStyleReader.h"

namespace orvane {
namespace {

bool transitions_property(const H5ElementTag& element, Atom property) {
    const AnimationComponent* component = element.get_animation_component();
    // Transitions left in the component count only while the element still declares some;
    // otherwise the declaration itself is searched.
    if (element.has_transition_name() && component && component->transitions.has_property(property))
        return true;

    const H5PropertyValue* declaration = H5CssStyleReader(element).find(atoms::kTransitionName);
    if (!declaration) return false;
    const css_text::Tokens names = css_text::split_quoted(declaration->value(), " ");
    return std::ranges::find(names, property.view()) != names.end();
}

}  // namespace

H5CssTransitionScope::H5CssTransitionScope(H5ElementTag& element) : element_(element) {
    if (element.has_transition_name()) take_snapshot();
}

H5CssTransitionScope::H5CssTransitionScope(H5ElementTag& element, Atom property) : element_(element) {
    if (transitions_property(element, property)) take_snapshot();
}

H5CssTransitionScope::~H5CssTransitionScope() {
    if (snapshot_) element_.update_transitions(*snapshot_);
}

// With width on its way from 100px to 200px and now at 150px, the snapshot holds 150px and the
// element gets 200px. If the change leaves width alone, the new transition runs from 150px to
// 200px.
void H5CssTransitionScope::take_snapshot() {
    snapshot_.emplace(element_.get_styles());
    const AnimationComponent* component = element_.get_animation_component();
    if (!component) return;
    component->transitions.apply_current(*snapshot_, element_);
    // A property that the change leaves alone must go on to its target, and not stop where it is now.
    element_.show_style_change(component->transitions.apply_targets(element_.mutable_styles(), element_));
}

}  // namespace orvane
