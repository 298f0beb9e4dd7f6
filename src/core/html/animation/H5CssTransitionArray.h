// The transitions of one element. They share a clock, so they always start together.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/html/animation/AnimatableProperty.h"

namespace orvane {

class H5ElementTag;

// The four transition longhands: lists of blank-separated entries, matched by position.
struct H5CssTransitionTexts {
    std::string_view names;
    std::string_view durations;
    std::string_view timing_functions;
    std::string_view delays;
};

class H5CssTransitionArray {
public:
    H5CssTransitionArray();
    ~H5CssTransitionArray();

    // Restarts the clock with one transition for each listed property that can move, changed or not.
    void update(const H5CssTransitionTexts& texts, const H5CSSStyles& from, const H5CSSStyles& to);
    void clear();

    // One frame of `dt` seconds, written into the element's computed style.
    StyleChange advance(double dt, H5ElementTag& element);

    // These write the values of the present moment, or those that the transitions will end on. Neither moves
    // the clock or raises an event.
    StyleChange apply_current(H5CSSStyles& styles, const H5ElementTag& element) const;
    StyleChange apply_targets(H5CSSStyles& styles, const H5ElementTag& element) const;

    bool has_property(Atom name) const;
    // Also true without transitions.
    bool finished() const;

private:
    StyleChange apply(float t, H5CSSStyles& styles, const H5ElementTag& element) const;

    std::vector<std::unique_ptr<H5CssTransitionBase>> transitions_;  // in the order of their names
    double elapsed_ = 0;
};

}  // namespace orvane
