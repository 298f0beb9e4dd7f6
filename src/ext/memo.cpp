/*
 * Wraps a component in another one that can decline to render. cpMemo makes the wrapper, bound to
 * the component and the comparer. Rendering it runs cpMemoRender, which puts cpMemoShouldUpdate on
 * the instance and returns an element of the wrapped component. Later updates then go through that
 * method, which compares old and new props.
 */
#include "ext/memo.h"

#include "ext/elements.h"

namespace orvane {
namespace {

// A shallow comparison in two passes. The first finds removed names, such as b when {a, b} becomes
// {a}; the second finds new or changed values.
bool props_differ(CPRuntime& runtime, const ScriptVar& props, const ScriptVar& next) {
    bool differ = false;
    runtime.for_each_property(
        props, [&](JSAtom name, const ScriptVar&) { differ = differ || !runtime.has(next, name); });
    runtime.for_each_property(next, [&](JSAtom name, const ScriptVar& value) {
        differ = differ || runtime.get(props, name) != value;
    });
    return differ;
}

// Bound to the comparer.
ScriptVar cpMemoShouldUpdate(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar props = runtime.get(call.self(), CPName::Props);
    const ScriptVar next = call.get_arg(0);
    const ScriptVar ref = runtime.get(props, CPName::Ref);
    const bool same_ref = ref == runtime.get(next, CPName::Ref);
    // The ref has been replaced, so the old one is told that it no longer holds anything: a
    // function is called with null, an object gets a null "current".
    if (!same_ref && ref.isFunction()) {
        ref.call(JS_NULL, nullptr);
    } else if (!same_ref) {
        runtime.set(ref, CPName::Current, nullptr);
    }

    const ScriptVar comparer = call.bound(0);
    if (!comparer.isValid()) return ScriptVar(props_differ(runtime, props, next));
    // The comparer answers whether the props are equal, the opposite of what is returned here. A
    // changed ref forces a render whatever it says; props_differ needs no such test, as it sees
    // "ref" among the props.
    return ScriptVar(!comparer.call(JS_NULL, props, next).toBool() || !same_ref);
}

// Bound to the component and the comparer.
ScriptVar cpMemoRender(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar instance = call.self();
    runtime.set(instance, CPName::ShouldComponentUpdate,
                cpBindFunction<cpMemoShouldUpdate>(runtime, 1, call.bound(1)));
    runtime.set(instance, CPName::Name, "cpMemoed");

    // Making an element takes the ref out of its props, and the next comparison needs it in ours.
    ScriptVar props = call.get_arg(0);
    if (props.isObject() && runtime.get(props, CPName::Ref).isValid()) props = cpShallowCopy(runtime, props);
    return cpMakeElement(runtime, call.bound(0), props);
}

}  // namespace

ScriptVar cpMemo(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar component = call.get_arg(0);
    ScriptVar memo = cpBindFunction<cpMemoRender>(runtime, 1, component, call.get_arg(1));

    const ScriptVar prototype = runtime.new_object();
    runtime.set(prototype, CPName::IsReactComponent, true);
    runtime.set(memo, CPName::Prototype, prototype);
    // The wrapper shows the component's own display name, or its function name if it has none.
    const CPName label = runtime.has(component, CPName::DisplayName) ? CPName::DisplayName : CPName::Name;
    runtime.set(memo, CPName::DisplayName, runtime.text_of(runtime.get(component, label)));
    runtime.set(memo, CPName::Forwarded, true);
    return memo;
}

}  // namespace orvane
