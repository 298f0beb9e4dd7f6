// Brackets a change of an element's computed style. When the scope ends, the element's transitions restart
// from what was on screen when it began.
#pragma once

#include <optional>

#include "common/public/Atom.h"
#include "core/html/style/H5CSSStyles.h"

namespace orvane {

// The element must outlive the scope.
class H5CssTransitionScope {
public:
    // For a change of any property. Does nothing unless the element declares transitions.
    explicit H5CssTransitionScope(H5ElementTag& element);
    // For a change of one property. Does nothing unless that property is among the element's transitions.
    H5CssTransitionScope(H5ElementTag& element, Atom property);
    ~H5CssTransitionScope();

    H5CssTransitionScope(const H5CssTransitionScope&) = delete;
    H5CssTransitionScope& operator=(const H5CssTransitionScope&) = delete;

private:
    void take_snapshot();

    H5ElementTag& element_;
    std::optional<H5CSSStyles> snapshot_;
};

}  // namespace orvane
