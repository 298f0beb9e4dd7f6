/*
 * Drives the diff from two sides: cpRender puts a new tree into a container, and the render queue
 * renders again the instances that cpSetState and cpForceUpdate have marked dirty. Both sides mark
 * their tree as busy while cpDiff runs, and then commit, hooks before callbacks. Work that comes
 * up in the middle of a diff is held back in the runtime: a render into a busy tree in
 * laterRenders, and a pass over the queue as queueIsDue.
 */
#include "ext/render.h"

#include <algorithm>
#include <cstdio>

#include "common/public/Profiler.h"
#include "ext/diff.h"
#include "ext/elements.h"
#include "ext/hooks.h"
#include "ext/mounted_tree.h"
#include "platform/clock.h"

namespace orvane {
namespace {

void run_later_renders(CPRuntime& runtime);

// Marks a tree as one that a diff is working on.
class BusyTree {
public:
    BusyTree(CPRuntime& runtime, const CPVNode& root) : runtime_(runtime) {
        runtime.busyRoots.push_back(&root);
    }
    // Takes off whatever was added last, so these marks must end in the reverse order of their
    // making, as nested scopes do.
    ~BusyTree() { runtime_.busyRoots.pop_back(); }
    BusyTree(const BusyTree&) = delete;
    BusyTree& operator=(const BusyTree&) = delete;

private:
    CPRuntime& runtime_;
};

// render_into looks for a container's root among the busy ones, so the render of a component has
// to mark the top of its tree and not its own vnode.
const CPVNode& top_of(const CPVNode& node) {
    const CPVNode* top = &node;
    while (const CPVNode* parent = top->parent.get()) top = parent;
    return *top;
}

void cpCommitRoot(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpCommitRoot");
    CPRuntime& runtime = diff.runtime;
    cpCommitHook(runtime, diff.commitQueue);
    for (const ScriptVar& instance : diff.commitQueue) {
        CPComponent& record = *CPComponent::of(instance);
        // The list is emptied before its callbacks run, so one that is added meanwhile waits for a
        // later commit and does not disturb this loop.
        for (const ScriptVar& callback : std::exchange(record.renderCallbacks, {})) {
            if (callback.isFunction() && cpCallProxy(runtime, callback, instance.value()).isException()) {
                // The error is routed from the instance's own vnode, and the remaining callbacks
                // still run.
                cpCatchError(runtime, runtime.take_exception(), record.vnode.get());
            }
        }
    }
}

// The mounted vnode is diffed against a stand-in for its own past.
void cpRenderComponent(CPRuntime& runtime, const CPComponent& record) {
    const ObjectPtr<H5ElementTag> parent = record.parentDom.lock();
    const VNodeRef node = record.vnode.get();
    // An instance without a vnode, or whose parent element has gone or has no document, has
    // nowhere to render.
    if (!parent || !node || !parent->get_document()) return;
    OV_PROFILE_ZONE("orvane::cpRenderComponent");
    const int64_t start = get_clock_ticks();

    const VNodeRef old = node->copy();
    old->renew_serial();
    old->component = node->component;
    old->dom = node->dom;
    // The mounted children go over to the old side, next to the component and the DOM node, for
    // the diff to compare against.
    old->rendered.swap(node->rendered);

    CPDiffContext diff(runtime, *parent->get_document());
    {
        // The mark ends with this block, before the commit, so that a callback may render into the
        // same tree without being put off by it.
        const BusyTree busy(runtime, top_of(*node));
        // A component that has shown no DOM node so far starts at the next one after its place, so
        // that what it makes now does not land at the end of the parent.
        cpDiff(diff, {parent, node->dom ? node->dom.get() : cpGetDomSibling(*node)}, node, old,
               runtime.get(old->component, CPName::GlobalContext));
    }
    // Before the callbacks, which may render the components above.
    if (node->dom != old->dom) cpUpdateParentDomPointers(runtime, *node);
    cpCommitRoot(diff);
    // Covers the diff and the commit with its callbacks, but not the later renders that follow.
    runtime.renderTicks += get_clock_ticks() - start;
    ++runtime.renderCount;
    run_later_renders(runtime);
}

// In order of arrival. An instance that an ancestor has rendered meanwhile is no longer dirty.
void cpProcessRenderQueue(CPRuntime& runtime) {
    // A tree that is half diffed cannot be rendered into.
    runtime.queueIsDue = runtime.runningDiffs > 0;
    // The flag stays set, and cpRender looks at it after its own diff.
    if (runtime.queueIsDue) return;

    // The count stays above zero while instances render, so one that becomes dirty meanwhile joins
    // the queue without scheduling another pass. With two queued, a setState during the first
    // render makes the count 3, and the next round finds that one instance. At the end the count
    // is 0, and the next dirty instance is again the first.
    while ((runtime.rerenderCount = static_cast<uint32_t>(runtime.renderQueue.size())) > 0) {
        for (const ScriptVar& instance : std::exchange(runtime.renderQueue, {})) {
            const CPComponent* record = CPComponent::of(instance);
            if (record && runtime.get(instance, CPName::Dirty).toBool()) cpRenderComponent(runtime, *record);
        }
    }
    // A call from within one of these diffs may have set the flag, but the loop has emptied the
    // queue since.
    runtime.queueIsDue = false;
}

ScriptVar process_queue_for_script(CPRuntime& runtime, const CPCall&) {
    cpProcessRenderQueue(runtime);
    return {};
}

void hand_queue_to(CPRuntime& runtime, const ScriptVar& debounce) {
    const ScriptVar global = ScriptVar::globalObject(runtime.context());
    // A throw from the debouncer is printed and goes no further, so the setState that led here
    // does not fail with it.
    if (runtime.invoke(debounce, global.value(), cpNewFunction<process_queue_for_script>(runtime))
            .isException()) {
        std::printf("cpEnQueueRender=>exception: %s!\n", runtime.text_of(runtime.take_exception()).c_str());
    }
}

ScriptVar debounce_setting(CPRuntime& runtime) {
    const size_t earlier_errors = runtime.error_count();
    const ScriptVar options = runtime.get_public(CPName::Options);
    // If the options cannot be read, the empty result leads to rendering at the end of the frame.
    return runtime.error_count() == earlier_errors ? runtime.get(options, CPName::DebounceRendering)
                                                   : ScriptVar();
}

bool is_destroyed(CPRuntime& runtime, const ScriptVar& instance) {
    return runtime.get(instance, CPName::Destroy).isValid();
}

// What a carrier does when it is called directly and not through cpCallProxy: it gives null and
// leaves the carried function alone.
ScriptVar carrier_body(CPRuntime& runtime, const CPCall&) {
    return runtime.null();
}

// Renders `tree` into `container` now, or once the diff that is working on its current tree is done.
void render_into(CPRuntime& runtime, H5ElementTag& container, const ScriptVar& tree) {
    if (!container.get_document()) return;
    const VNodeRef old = CPVNode::from_script(container.get_root_vnode().value());
    // Diffing that tree again now would leave part of what the running diff makes behind for good.
    if (old && std::ranges::find(runtime.busyRoots, old.get()) != runtime.busyRoots.end()) {
        runtime.laterRenders.emplace_back(&container, tree);
        return;
    }

    const VNodeRef root = CPVNode::create(runtime, cpNewFunction<cpFragment>(runtime));
    root->props = runtime.new_object();
    runtime.set(root->props, CPName::Children, runtime.new_array(tree));
    // Set before the diff, so that a render into this container from within it finds this root
    // among the busy ones and waits.
    container.set_root_vnode(root->script_object());
    // On the first render, what the container already holds belongs to no vnode and would stay
    // beside the new tree.
    if (!old) container.setInnerHTML({});

    CPDiffContext diff(runtime, *container.get_document());
    {
        const BusyTree busy(runtime, *root);
        cpDiff(diff, {&container, old ? old->dom : nullptr}, root, old, runtime.new_object());
    }
    cpCommitRoot(diff);
    run_later_renders(runtime);
}

void run_later_renders(CPRuntime& runtime) {
    while (runtime.busyRoots.empty() && !runtime.laterRenders.empty()) {
        // Copied and taken off the list before it runs, because render_into ends by calling this
        // function again. A container that has gone by now is dropped.
        const auto [container, tree] = runtime.laterRenders.front();
        runtime.laterRenders.erase(runtime.laterRenders.begin());
        if (const ObjectPtr<H5ElementTag> element = container.lock()) render_into(runtime, *element, tree);
    }
}

}  // namespace

ScriptVar cpRender(CPRuntime& runtime, const CPCall& call) {
    if (const auto container = call.get<ObjectPtr<H5ElementTag>>(1))
        render_into(runtime, *container, call.get_arg(0));
    // Takes up a pass that was put off during the diff. Inside an outer diff it is put off once
    // more.
    if (runtime.queueIsDue) cpProcessRenderQueue(runtime);
    return {};
}

ScriptVar cpComponentInit(CPRuntime& runtime, const CPCall& call) {
    CPComponent::attach(runtime, call.self());
    return {};
}

// Successive updates gather in "_nextState" until the instance renders.
ScriptVar cpSetState(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar instance = call.self();
    const ScriptVar state = runtime.get(instance, CPName::State);
    if (!state.isValid() || is_destroyed(runtime, instance)) return {};

    ScriptVar next = runtime.get(instance, CPName::NextState);
    // Working on a copy leaves the current state untouched until the render.
    if (!next.isValid() || next == state)
        runtime.set(instance, CPName::NextState, next = cpShallowCopy(runtime, state));

    ScriptVar update = call.get_arg(0);
    // An updater sees the gathered state, not the current one: from {n: 0}, two calls that add 1
    // to n give 2.
    if (update.isFunction()) update = update.call(JS_NULL, next, runtime.get(instance, CPName::Props));
    // An updater that returns nothing cancels the update: there is no render, and the callback is
    // not kept.
    if (!update.isValid()) return {};
    cpAssign(runtime, next, update);

    CPComponent* record = CPComponent::of(instance);
    if (ScriptVar callback = call.get_arg(1); record && callback.isFunction()) {
        record->stateCallbacks.push_back(std::move(callback));
    }
    cpEnQueueRender(runtime, instance);
    return {};
}

ScriptVar cpForceUpdate(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar instance = call.self();
    const CPComponent* record = CPComponent::of(instance);
    if (is_destroyed(runtime, instance) || !record || !record->vnode.get()) return {};
    runtime.set(instance, CPName::Force, true);
    cpEnQueueRender(runtime, instance);
    return {};
}

void cpEnQueueRender(CPRuntime& runtime, const ScriptVar& instance) {
    const ScriptVar debounce = debounce_setting(runtime);
    bool is_first = false;
    if (!runtime.get(instance, CPName::Dirty).toBool()) {
        runtime.set(instance, CPName::Dirty, true);
        runtime.renderQueue.push_back(instance);
        is_first = ++runtime.rerenderCount == 1;
    }
    // One pass takes the whole queue, so the first dirty instance schedules it for all. A changed
    // debounce setting schedules again under the new one.
    if (!is_first && debounce == runtime.prevDebounce) return;

    runtime.prevDebounce = debounce;
    if (debounce.isFunction()) {
        hand_queue_to(runtime, debounce);
    } else {
        runtime.run_at_end_of_frame(cpProcessRenderQueue);
    }
}

ScriptVar cpNewCarrier(CPRuntime& runtime, const ScriptVar& function, const ScriptVar& arguments) {
    ScriptVar carrier = cpNewFunction<carrier_body>(runtime);
    runtime.set(carrier, CPName::ProxyFunction, function);
    runtime.set(carrier, CPName::ProxyArguments, arguments);
    return carrier;
}

ScriptVar cpCallProxy(CPRuntime& runtime, const ScriptVar& callable, JSValueConst self) {
    const ScriptVar function =
        callable.isObject() ? runtime.get(callable, CPName::ProxyFunction) : ScriptVar();
    if (!function.isFunction()) return runtime.invoke(callable, self);

    const ScriptVar arguments = runtime.get(callable, CPName::ProxyArguments);
    // A lone argument may be stored without an array: both 5 and [5] call the function with 5.
    if (arguments.isValid() && !arguments.isArray()) return runtime.invoke(function, self, arguments);
    const auto item = [&](uint32_t index) { return runtime.item(arguments, index); };
    switch (runtime.length(arguments)) {
        case 1: return runtime.invoke(function, self, item(0));
        case 2: return runtime.invoke(function, self, item(0), item(1));
        case 3: return runtime.invoke(function, self, item(0), item(1), item(2));
        default: return runtime.invoke(function, self);
    }
}

}  // namespace orvane
