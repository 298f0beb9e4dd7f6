// What happens to hook states between renders: committing them, and running effects and their cleanups.
#include "ext/hooks.h"
#include "ext/mounted_tree.h"

namespace orvane {
namespace {

// Both give false after a throw, which they route from `thrower`.
bool cpInvokeCleanup(CPRuntime& runtime, CPHookState& state, const PoolWeakPtr<CPVNode>& thrower) {
    // Having nothing to clean up counts as success, so the run goes on to the next effect.
    if (!state.cleanup.isFunction()) return true;
    // The cleanup is taken out of the state before the call, so it can't run a second time, even
    // if it throws.
    return cpGuardedCall(runtime, thrower, std::exchange(state.cleanup, {}), JS_NULL).has_value();
}

bool cpInvokeEffect(CPRuntime& runtime, CPHookState& state, const PoolWeakPtr<CPVNode>& thrower) {
    const bool callable = state.value.isFunction();
    std::optional<ScriptVar> cleanup = cpGuardedCall(runtime, thrower, state.value, JS_NULL);
    if (!callable) {
        cpCatchError(runtime,
                     runtime.adopt(script::new_error(runtime.context(), "an effect must be a function")),
                     thrower.get());
    }
    if (!callable || !cleanup) return false;
    // Stored whatever its type; cpInvokeCleanup ignores anything but a function.
    state.cleanup = std::move(*cleanup);
    return true;
}

// All cleanups come before the first effect. The first throw ends the run.
void run_pending_effects(CPRuntime& runtime, CPComponent& record) {
    // The list is emptied before any script runs, so effects queued meanwhile go into a fresh
    // list. It also means that effects left over after a throw are not tried again.
    const std::vector<CPHookState*> effects = std::exchange(record.hooks.pendingEffects, {});
    // With effects A and B the order is cleanup A, cleanup B, effect A, effect B.
    for (const auto step : {cpInvokeCleanup, cpInvokeEffect}) {
        for (CPHookState* state : effects) {
            if (!step(runtime, *state, record.vnode)) return;
        }
    }
}

// The component has set state while rendering, and starts over.
void discard_unfinished_render(CPComponent& record) {
    record.hooks.pendingEffects.clear();
    record.renderCallbacks.clear();
    for (const auto& state : record.hooks.list) {
        // The new render has to start from the state that was just set, so waiting pairs are
        // promoted while memo results and dependencies are dropped.
        if (state->nextValue.isValid()) state->value = std::move(state->nextValue);
        state->pendingValue.reset();
        state->pendingArgs.reset();
    }
}

// Effects may queue further instances, or flush the queue themselves.
void cpFlushAfterPaint(CPRuntime& runtime) {
    // The size is read again at each step and the instance is copied, because an effect can grow
    // or clear the queue. After a nested flush the size is 0 and this loop ends.
    for (size_t index = 0; index < runtime.afterPaintQueue.size(); ++index) {
        const ScriptVar instance = runtime.afterPaintQueue[index];
        CPComponent& record = *CPComponent::of(instance);
        // A component may have been unmounted since it was queued; its effects must not run then.
        if (record.parentDom && !runtime.get(instance, CPName::Destroy).isValid())
            run_pending_effects(runtime, record);
    }
    // Cleared only at the end: while the queue is not empty, cpAfterDiffHook adds to it without
    // scheduling another flush, and the loop above reaches those entries.
    runtime.afterPaintQueue.clear();
}

// Nobody hears of a throw here; it gives undefined.
ScriptVar invoke_unexamined(CPRuntime& runtime, const ScriptVar& function) {
    ScriptVar result = runtime.invoke(function, JS_NULL);
    if (!result.isException()) return result;
    runtime.take_exception();
    return {};
}

}  // namespace

ScriptVar cpFlush(CPRuntime& runtime, const CPCall&) {
    cpFlushAfterPaint(runtime);
    return {};
}

void cpBeforeRenderHook(CPRuntime& runtime, CPComponent& record) {
    // cpAfterDiffHook resets the cursor, so finding the same component here means that its render
    // is being repeated before it was finished. Otherwise effects still waiting for the end of the
    // frame run now, ahead of the new render.
    if (runtime.hookCursor.previousComponent.get() != &record) {
        run_pending_effects(runtime, record);
    } else if (!record.hooks.list.empty()) {
        discard_unfinished_render(record);
    }
    // Replacing the whole cursor also restarts the slot numbering.
    runtime.hookCursor = {.currentComponent = &record, .previousComponent = &record};
}

void cpAfterDiffHook(CPRuntime& runtime, CPComponent* record) {
    // From here on a hook call fails until the next render begins.
    runtime.hookCursor = {};
    if (!record) return;

    if (!record->hooks.pendingEffects.empty()) {
        runtime.afterPaintQueue.push_back(record->instance());
        // Only the first entry schedules the flush; later ones share it.
        if (runtime.afterPaintQueue.size() == 1) runtime.run_at_end_of_frame(cpFlushAfterPaint);
    }
    for (const auto& state : record->hooks.list) {
        if (state->pendingArgs.isValid()) state->args = state->pendingArgs;
        // An optional, unlike the dependencies, so a memo that computed undefined is committed
        // too.
        if (state->pendingValue) state->value = *state->pendingValue;
        state->pendingArgs.reset();
        state->pendingValue.reset();
    }
}

void cpUnmountHook(CPRuntime& runtime, CPComponent& record, CPVNode& root) {
    for (size_t index = 0; index < record.hooks.list.size(); ++index) {
        // Errors are routed from `root`, so handlers inside the subtree being removed are not
        // asked. A throw doesn't stop the remaining cleanups.
        cpInvokeCleanup(runtime, *record.hooks.list[index], &root);
    }
}

void cpCommitHook(CPRuntime& runtime, std::span<const ScriptVar> commit_queue) {
    for (const ScriptVar& instance : commit_queue) {
        std::vector<ScriptVar>& waiting = CPComponent::of(instance)->renderCallbacks;
        // Taken out as a whole, so that the callbacks which are not effects can be put back in
        // their order.
        const std::vector<ScriptVar> callbacks = std::exchange(waiting, {});
        for (const ScriptVar& callback : callbacks) {
            const ScriptVar cleanup = runtime.get(callback, CPName::Cleanup);
            if (!cleanup.isFunction()) continue;
            runtime.set(callback, CPName::Cleanup, JS_UNDEFINED);
            invoke_unexamined(runtime, cleanup);
        }
        for (const ScriptVar& callback : callbacks) {
            if (const ScriptVar effect = runtime.get(callback, CPName::EffectValue); effect.isValid()) {
                // What the effect returns becomes the cleanup for the next time this callback
                // comes through here.
                runtime.set(callback, CPName::Cleanup, invoke_unexamined(runtime, effect));
            } else {
                waiting.push_back(callback);
            }
        }
    }
}

}  // namespace orvane
