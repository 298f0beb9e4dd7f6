/*
 * Works on vnodes that are already mounted: finds the elements they stand for, keeps the
 * components' element pointers current, takes subtrees down and carries errors to a handler. A
 * component vnode has no element of its own, so searches go down through `rendered` and up through
 * `parent`. Removal depends on both links staying intact until its script callbacks have run and
 * the elements are gone.
 */
#include "ext/mounted_tree.h"

#include <algorithm>

#include "ext/context.h"
#include "ext/hooks.h"

namespace orvane {
namespace {

void unmount_instance(CPRuntime& runtime, CPComponent& record, CPVNode& root) {
    const ScriptVar instance = record.instance();
    // Cut from the tree before any script runs; errors are therefore routed from `root` instead.
    record.vnode = {};
    cpUnmountHook(runtime, record, root);
    cpLeaveProvider(runtime, instance);
    if (const ScriptVar method = runtime.get(instance, CPName::ComponentWillUnmount); method.isValid()) {
        cpGuardedCall(runtime, &root, method, instance.value());
    }
    // Set last. cpFlushAfterPaint skips instances that have it.
    runtime.set(instance, CPName::Destroy, true);
}

// A ref object that has moved on to something else keeps its value.
void detach_ref(CPRuntime& runtime, const CPVNode& node) {
    const ScriptVar instance = node.component;
    if (node.ref.isFunction()) {
        cpGuardedCall(runtime, node.parent, node.ref, instance.value(), nullptr);
        return;
    }
    const ScriptVar current = runtime.get(node.ref, CPName::Current);
    const H5Element* element = script::arg_to_native<H5Element>(runtime.context(), current.value());
    runtime.keep_pending_exception();
    // The ref may hold a component's instance or an element, so both are compared.
    if (current == instance || (element && node.dom == element))
        runtime.set(node.ref, CPName::Current, nullptr);
}

}  // namespace

// Doesn't descend: a component vnode's `dom` already holds the first element of its output.
H5Element* cpFirstDom(std::span<const VNodeRef> nodes) {
    for (const VNodeRef& node : nodes) {
        if (node->dom) return node->dom.get();
    }
    return nullptr;
}

ElementList cpTopDomNodes(std::span<const VNodeRef> nodes) {
    ElementList found;
    // The unvisited rest of each outer level, never an empty one, so a popped span has a front.
    // For a component that renders a1 and a2, followed by b, the rest [b] waits here and the
    // result is a1, a2, b.
    std::vector<std::span<const VNodeRef>> outer_rests;
    while (!nodes.empty() || !outer_rests.empty()) {
        if (nodes.empty()) {
            nodes = outer_rests.back();
            outer_rests.pop_back();
        }
        const CPVNode& node = *nodes.front();
        nodes = nodes.subspan(1);
        if (node.is_component()) {
            if (!nodes.empty()) outer_rests.push_back(nodes);
            nodes = node.rendered;
        } else if (node.dom) {
            found.push_back(node.dom);
        }
    }
    return found;
}

// Finds the element that follows `node` under the same DOM parent, or null if none does. It climbs
// only through components, since their output lies in the same DOM parent as they do.
H5Element* cpGetDomSibling(const CPVNode& node) {
    const CPVNode* inner = &node;
    while (const CPVNode* parent = inner->parent.get()) {
        const VNodeList& siblings = parent->rendered;
        const auto place = std::ranges::find(siblings, inner, &VNodeRef::get);
        H5Element* dom = cpFirstDom({place == siblings.end() ? siblings.begin() : place + 1, siblings.end()});
        if (dom || !parent->is_component()) return dom;
        inner = parent;
    }
    return nullptr;
}

void cpUpdateParentDomPointers(CPRuntime& runtime, const CPVNode& node) {
    // Goes from the inside out, because each level reads the `dom` that the level below has just
    // been given. It stops at the first ancestor that isn't a component.
    for (VNodeRef above = node.parent.get(); above && above->component.isValid();
         above = above->parent.get()) {
        above->dom = cpFirstDom(above->rendered);
        runtime.set(ScriptVar(above->component), CPName::Base, above->dom);
    }
}

void cpUnmount(CPRuntime& runtime, CPVNode& root, DomCursor& cursor) {
    const VNodeRef top(&root);
    VNodeList waiting{top};
    // Keeps each node alive while callbacks run script that may drop other references to it.
    VNodeList visited;
    while (!waiting.empty()) {
        const CPVNode& node = *visited.emplace_back(std::move(waiting.back()));
        waiting.pop_back();
        if (CPComponent* record = CPComponent::of(node.component)) unmount_instance(runtime, *record, root);
        if (node.ref.isValid() && node.kind != VNodeKind::Hole) detach_ref(runtime, node);
        // Pushed in reverse so that the first child is popped first. Parents are handled before
        // their children.
        waiting.insert(waiting.end(), node.rendered.rbegin(), node.rendered.rend());
    }

    // Only the topmost elements are removed; those inside them leave along with them. Nodes retire
    // last, as the steps before still walk the tree.
    for (const auto& node : cpTopDomNodes({&top, 1})) cursor.remove(*node);
    for (const VNodeRef& node : visited) node->retire();
}

void cpCatchError(CPRuntime& runtime, ScriptVar error, const CPVNode* thrower) {
    // Starts above the thrower, so a component doesn't handle its own error. With a null `thrower`
    // the error is kept at once.
    for (VNodeRef above = thrower ? thrower->parent.get() : nullptr; above; above = above->parent.get()) {
        const ScriptVar instance = above->component;
        if (!instance.isValid()) continue;
        const ScriptVar handler = runtime.get(instance, CPName::ComponentDidCatch);
        if (!handler.isFunction()) continue;

        if (runtime.invoke(handler, instance.value(), error, runtime.new_object()).isException()) {
            // A handler that throws replaces the error for the handlers further up.
            error = runtime.take_exception();
        }
        // The error counts as handled only if the component is now dirty, that is, due to render
        // again. Otherwise the search goes on upwards.
        if (runtime.get(instance, CPName::Dirty) == ScriptVar(true)) return;
    }
    runtime.keep_error(std::move(error));
}

}  // namespace orvane
