// The hook functions that components call.
#include "ext/hooks.h"

#include "common/public/string_util.h"
#include "ext/context.h"
#include "ext/render.h"

namespace orvane {
namespace {

// The place of one hook call in the component that is rendering.
struct HookSlot {
    ScriptVar instance;  // keeps the other two alive
    CPComponent& record;
    CPHookState& state;
    uint32_t index;
};

// Hands out the next slot of the rendering component. A slot is known only by its position, so a
// component has to make the same hook calls in the same order at each render. A missing slot is
// created on the spot, and nullopt means that a script error is already raised.
std::optional<HookSlot> cpGetHookState(CPRuntime& runtime) {
    CPComponent* record = runtime.hookCursor.currentComponent.get();
    if (!record) {
        runtime.fail("hooks can only be called while a component renders");
        return std::nullopt;
    }
    const uint32_t index = runtime.hookCursor.currentIndex++;
    // The states sit behind unique_ptr, so growing the list leaves their addresses alone.
    // HookSlot's reference and the raw pointers in pendingEffects depend on that.
    auto& states = record->hooks.list;
    while (states.size() <= index) states.push_back(std::make_unique<CPHookState>());
    return HookSlot{record->instance(), *record, *states[index], index};
}

// Compares lengths, then items, so a new array with the same contents counts as unchanged: [1, 2]
// after [1, 2] gives false, [1, 3] gives true. With no stored list the answer is true; two empty
// lists give false.
bool cpArgsChanged(CPRuntime& runtime, const ScriptVar& old, const ScriptVar& args) {
    const uint32_t count = runtime.length(args);
    if (!old.isValid() || runtime.length(old) != count) return true;
    for (uint32_t index = 0; index < count; ++index) {
        if (runtime.item(old, index) != runtime.item(args, index)) return true;
    }
    return false;
}

// `compute` fails like CPRuntime::invoke().
template <class Compute>
ScriptVar cpMemoHook(CPRuntime& runtime, const ScriptVar& args, Compute compute) {
    const std::optional<HookSlot> slot = cpGetHookState(runtime);
    if (!slot) return {};
    if (!cpArgsChanged(runtime, slot->state.args, args)) return slot->state.value;

    ScriptVar value = compute();
    if (!value.isException()) {
        // The result waits in the pending fields until cpAfterDiffHook commits it, and a render
        // that starts over drops it. If `compute` throws, both fields stay as they were and the
        // next render computes again.
        slot->state.pendingValue = value;
        slot->state.pendingArgs = args;
    }
    return runtime.checked(std::move(value));
}

// With 5 as the argument, the action n => n + 1 gives 6 and the action 7 gives 7. A function is
// thus never stored as such; to keep one in state, script has to pass a function that returns it.
ScriptVar cpInvokeOrReturn(CPRuntime& runtime, const ScriptVar& argument, const ScriptVar& action) {
    return action.isFunction() ? runtime.invoke(action, JS_NULL, argument) : action;
}

// A pair is the array [value, dispatch] that the hook returns to script. Reading the waiting pair
// first lets dispatches build on each other: from 0, two calls with n => n + 1 before a render
// give 2.
const ScriptVar& latest_pair(const CPHookState& state) {
    return state.nextValue.isValid() ? state.nextValue : state.value;
}

enum class StateHook : bool { UseState, UseReducer };

// Bound to the instance and the slot's index. A reducer that throws changes nothing and fails the dispatch.
template <StateHook Hook>
ScriptVar cpHookDispatch(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar instance = call.bound(0);
    CPHookState& state = *CPComponent::of(instance)->hooks.list[static_cast<size_t>(call.bound(1).toInt32())];
    const ScriptVar pair = latest_pair(state);
    const ScriptVar current = runtime.item(pair, 0);
    const ScriptVar next = Hook == StateHook::UseState
                               ? cpInvokeOrReturn(runtime, current, call.get_arg(0))
                               : runtime.invoke(state.reducer, JS_NULL, current, call.get_arg(0));
    if (next.isException()) return runtime.checked(next);
    // An unchanged value asks for no render.
    if (next == current) return {};

    // Builds a new array instead of changing the old one, because cpHookShouldUpdate compares the
    // two. The dispatch function is carried over, so script sees the same one at each render.
    state.nextValue = runtime.new_array(next, runtime.item(pair, 1));
    // The empty object changes no state key; the call only asks for a render. nextValue must be in
    // place before it.
    runtime.checked(
        runtime.invoke(runtime.get(instance, CPName::SetState), instance.value(), runtime.new_object()));
    return {};
}

// Bound to the instance and to the "shouldComponentUpdate" that it replaces. Declines a render whose
// dispatches have cancelled each other out.
ScriptVar cpHookShouldUpdate(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar instance = call.bound(0);
    const auto& states = CPComponent::of(instance)->hooks.list;
    bool dispatched = false;
    bool changed = false;
    // Goes through all slots even once a change is found, since this loop also promotes each
    // waiting pair to the current one. Dispatching 1 and then 0 on a state of 0 leaves
    // `dispatched` true and `changed` false.
    for (size_t index = 0; index < states.size(); ++index) {
        CPHookState& state = *states[index];
        if (!state.nextValue.isValid()) continue;
        const ScriptVar old = std::exchange(state.value, std::move(state.nextValue));
        dispatched = true;
        changed |= runtime.item(old, 0) != runtime.item(state.value, 0);
    }
    if (changed) return ScriptVar(true);
    // Declines only if the props are the same object too. New props mean that the parent has
    // rendered, and then the replaced method decides.
    if (dispatched && runtime.get(instance, CPName::Props) == call.get_arg(0)) return ScriptVar(false);

    const ScriptVar previous = call.bound(1);
    if (!previous.isFunction()) return ScriptVar(true);
    return runtime.checked(
        runtime.invoke(previous, call.this_value(), call.get_arg(0), call.get_arg(1), call.get_arg(2)));
}

// Serves both state hooks. The first call builds the pair; later calls return the latest one and
// ignore `initial` and `init`.
template <StateHook Hook>
ScriptVar cpReducerHook(CPRuntime& runtime, const ScriptVar& reducer, const ScriptVar& initial,
                        const ScriptVar& init) {
    const std::optional<HookSlot> slot = cpGetHookState(runtime);
    if (!slot) return {};
    auto& [instance, record, state, index] = *slot;
    // Renewed at each render, so a dispatch runs the reducer of the latest render even though the
    // dispatch function itself stays the same.
    state.reducer = reducer;
    if (state.holdsState) return latest_pair(state);

    // With `init` n => n * 2 and `initial` 3 the state starts at 6. Without `init` it starts at 3,
    // or at the result of `initial` if that is a function.
    const ScriptVar first =
        init.isFunction() ? runtime.invoke(init, JS_NULL, initial) : cpInvokeOrReturn(runtime, {}, initial);
    if (first.isException()) return runtime.checked(first);
    // Stored directly and not as pending, so a render that starts over keeps this state and
    // doesn't run the initialiser again.
    state.value = runtime.new_array(
        first, cpBindFunction<cpHookDispatch<Hook>>(runtime, 1, instance, ScriptVar(index)));
    state.holdsState = true;

    // Done once per component, as one replacement looks after all its slots. A second would wrap
    // the first.
    if (!std::exchange(record.hasScuFromHooks, true)) {
        const ScriptVar previous = runtime.get(instance, CPName::ShouldComponentUpdate);
        runtime.set(instance, CPName::ShouldComponentUpdate,
                    cpBindFunction<cpHookShouldUpdate>(runtime, 3, instance, previous));
    }
    return state.value;
}

}  // namespace

ScriptVar cpUseState(CPRuntime& runtime, const CPCall& call) {
    return cpReducerHook<StateHook::UseState>(runtime, {}, call.get_arg(0), {});
}

ScriptVar cpUseReducer(CPRuntime& runtime, const CPCall& call) {
    return cpReducerHook<StateHook::UseReducer>(runtime, call.get_arg(0), call.get_arg(1), call.get_arg(2));
}

ScriptVar cpUseMemo(CPRuntime& runtime, const CPCall& call) {
    return cpMemoHook(runtime, call.get_arg(1), [&] {
        return cpCallProxy(runtime, call.get_arg(0), ScriptVar::globalObject(runtime.context()).value());
    });
}

// Without dependencies the first function is kept for good.
ScriptVar cpUseCallback(CPRuntime& runtime, const CPCall& call) {
    return cpMemoHook(runtime, call.count() < 2 ? runtime.new_array() : call.get_arg(1),
                      [&] { return call.get_arg(0); });
}

// The empty dependency list matches itself from the first commit on, so later renders get the same
// object back and ignore the argument.
ScriptVar cpUseRef(CPRuntime& runtime, const CPCall& call) {
    return cpMemoHook(runtime, runtime.new_array(), [&] {
        ScriptVar ref = runtime.new_object();
        runtime.set(ref, CPName::Current, call.get_arg(0));
        return ref;
    });
}

ScriptVar cpUseEffect(CPRuntime& runtime, const CPCall& call) {
    const std::optional<HookSlot> slot = cpGetHookState(runtime);
    if (slot && cpArgsChanged(runtime, slot->state.args, call.get_arg(1))) {
        // Only the dependencies are held back until the commit. If the render starts over, the old
        // ones still stand, the comparison reports a change again and the effect is queued anew.
        // Without a dependency array nothing valid is stored, so the effect is queued at each
        // render.
        slot->state.value = call.get_arg(0);
        slot->state.pendingArgs = call.get_arg(1);
        slot->record.hooks.pendingEffects.push_back(&slot->state);
    }
    return {};
}

ScriptVar cpUseContext(CPRuntime& runtime, const CPCall& call) {
    const std::optional<HookSlot> slot = cpGetHookState(runtime);
    if (!slot) return {};
    const ScriptVar context = call.get_arg(0);
    if (!context.isValid()) return runtime.get(context, CPName::Id);  // Fails as it would in script.

    const ScriptVar provider = cpFindProvider(runtime, runtime.get(slot->instance, CPName::Context), context);
    // The slot's value is just a mark that the component has subscribed, which keeps later renders
    // from subscribing again. The provider and its value are looked up each time.
    if (provider.isValid() && !slot->state.value.isValid()) {
        slot->state.value = ScriptVar(true);
        cpSubscribe(runtime, provider, slot->instance);
    }
    return cpContextValue(runtime, provider, context);
}

// Each render() numbers its tree from 0.
ScriptVar cpUseId(CPRuntime& runtime, const CPCall&) {
    const std::optional<HookSlot> slot = cpGetHookState(runtime);
    if (!slot) return {};
    CPVNode* root = slot->record.vnode.get();
    // The counter lives on the topmost vnode, so components anywhere in the tree draw from one
    // sequence: P0-0, P0-1 and so on, in the order of their first calls. The id is stored at once
    // and stays the same over later renders.
    if (root && !slot->state.value.isValid()) {
        while (CPVNode* parent = root->parent.get()) root = parent;
        slot->state.value =
            ScriptVar::newString(runtime.context(), string_format("P0-%u", root->idCounter++));
    }
    return slot->state.value;
}

}  // namespace orvane
