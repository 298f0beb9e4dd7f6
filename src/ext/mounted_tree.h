// Walks over the tree as it is mounted: finding DOM nodes, unmounting, and routing errors to boundaries.
#pragma once

#include <span>

#include "ext/CPRuntime.h"

namespace orvane {

H5Element* cpFirstDom(std::span<const VNodeRef> nodes);
// The DOM nodes that a list puts directly into its parent element, in order. Components are transparent.
ElementList cpTopDomNodes(std::span<const VNodeRef> nodes);
// The first DOM node after a vnode's place in its parent element, or null.
H5Element* cpGetDomSibling(const CPVNode& node);
// After the first DOM node of `node` has changed: tells the components above that begin with it.
void cpUpdateParentDomPointers(CPRuntime& runtime, const CPVNode& node);

// Runs the cleanups, "componentWillUnmount" and refs of a subtree from the top down, then removes its DOM
// nodes.
void cpUnmount(CPRuntime& runtime, CPVNode& root, DomCursor& cursor);

// Offers the error to each "componentDidCatch" above `thrower`, which may be null, until one leaves its
// instance dirty. An error that none takes is kept aside in the runtime.
void cpCatchError(CPRuntime& runtime, ScriptVar error, const CPVNode* thrower);

// Calls script on behalf of `thrower`. A throw is routed from there, and gives no result.
template <class... Arguments>
std::optional<ScriptVar> cpGuardedCall(CPRuntime& runtime, const PoolWeakPtr<CPVNode>& thrower,
                                       const ScriptVar& function, JSValueConst self,
                                       const Arguments&... arguments) {
    ScriptVar result = runtime.invoke(function, self, arguments...);
    if (!result.isException()) return result;
    cpCatchError(runtime, runtime.take_exception(), thrower.get());
    return std::nullopt;
}

}  // namespace orvane
