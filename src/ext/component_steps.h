// What the diff does with a component vnode: instance, context, lifecycle methods and the render call.
#pragma once

#include "ext/diff.h"

namespace orvane {

// Pushes the entry for what the component rendered. One that declines to render, or fails, keeps its old
// output.
void cpDiffComponent(CPDiffContext& diff, DiffNode& entry);

}  // namespace orvane
