/*
 * Takes one component vnode from its type to a list of rendered children. A visit finds the
 * context, makes an instance or takes over the old vnode's, works out the next state, calls the
 * lifecycle methods around the render, and leaves the children to a new diff entry. Old props and
 * state are read before the new ones are written to the instance, so the order of the steps
 * matters. When a step gives false, the vnode takes over the old output or is left with none.
 */
#include "ext/component_steps.h"

#include "ext/context.h"
#include "ext/elements.h"
#include "ext/hooks.h"
#include "ext/mounted_tree.h"
#include "ext/render.h"

namespace orvane {
namespace {

// A function component that sets state while it renders is called again at once, this often at most.
constexpr int kMaxRendersInOneDiff = 25;

// One visit of the diff to a component. A step that gives false ends it; any error has been routed by then.
class ComponentVisit {
public:
    ComponentVisit(CPDiffContext& diff, DiffNode& entry)
        : diff_(diff),
          runtime_(diff.runtime),
          entry_(entry),
          node_(*entry.vnode),
          old_(entry.oldVNode.get()) {}

    // True when the component has rendered.
    bool run() {
        const ScriptVar prototype = runtime_.get(node_.type, CPName::Prototype);
        is_class_ = prototype.isValid() && runtime_.get(prototype, CPName::Render).isFunction();
        resolve_context();

        // An old vnode may have no instance, as construct() stores one only when it succeeds.
        const bool is_new = !old_ || !CPComponent::of(old_->component);
        if (!(is_new ? construct() : take_over_instance()) || !derive_state()) return false;
        if (!(is_new ? prepare_mount() : prepare_update())) return false;

        set(CPName::Props, node_.props);
        set(CPName::Context, context_);
        set(CPName::GlobalContext, *entry_.globalContext);
        const std::optional<ScriptVar> output = is_class_ ? render_class() : render_function();
        if (!output) return false;
        // Takes up whatever next state the render left behind.
        adopt_next_state();
        if (!normalize(*output) || !take_snapshot()) return false;
        push_children();
        return true;
    }

private:
    ScriptVar get(CPName name) { return runtime_.get(instance_, name); }
    template <class T>
    void set(CPName name, const T& value) {
        runtime_.set(instance_, name, value);
    }

    // An empty optional means that the call failed and its error was routed; a call that gives
    // undefined still has a value.
    template <class... Arguments>
    std::optional<ScriptVar> call(const ScriptVar& function, const Arguments&... arguments) {
        return cpGuardedCall(runtime_, &node_, function, instance_.value(), arguments...);
    }

    // A method that the instance lacks succeeds.
    template <class... Arguments>
    std::optional<ScriptVar> call_method(CPName name, const Arguments&... arguments) {
        const ScriptVar method = get(name);
        return method.isFunction() ? call(method, arguments...) : ScriptVar();
    }

    bool route_exception() {
        cpCatchError(runtime_, runtime_.take_exception(), &node_);
        return false;
    }

    void adopt_next_state() { set(CPName::State, get(CPName::NextState)); }

    void resolve_context() {
        context_ = *entry_.globalContext;
        const ScriptVar wanted = runtime_.get(node_.type, CPName::ContextType);
        if (!wanted.isValid()) return;
        provider_ = cpFindProvider(runtime_, context_, wanted);
        context_ = cpContextValue(runtime_, provider_, wanted);
    }

    bool construct() {
        ScriptVar constructor = is_class_ ? node_.type : runtime_.get_public(CPName::Component);
        if (!constructor.isValid()) {
            runtime_.fail("rirerir.Component is missing");
            return false;
        }
        // A class's exception must stay pending, for route_exception() to take it below.
        constructor.setReportErrors(!is_class_);
        JSValue arguments[] = {node_.props.to_script(runtime_.context()),
                               context_.to_script(runtime_.context())};
        instance_ = constructor.doConstructor(2, arguments);
        if (instance_.isException()) return route_exception();
        record_ = instance_.isValid() ? CPComponent::attach(runtime_, instance_) : nullptr;
        if (!record_) return false;

        // Otherwise script would find the public Component as the instance's constructor, not the
        // function.
        if (!is_class_) set(CPName::Constructor, node_.type);
        node_.component = instance_;
        record_->vnode = &node_;
        record_->parentDom = entry_.cursor->parent;
        if (provider_.isValid()) cpSubscribe(runtime_, provider_, instance_);
        return true;
    }

    bool take_over_instance() {
        node_.component = instance_ = old_->component;
        // Lets a visit that ends early still leave the vnode with its DOM node.
        node_.dom = old_->dom;
        record_ = CPComponent::of(instance_);
        record_->vnode = &node_;
        return true;
    }

    bool derive_state() {
        next_state_ = get(CPName::NextState);
        state_ = get(CPName::State);
        if (!state_.isValid()) set(CPName::State, state_ = runtime_.new_object());
        if (!next_state_.isValid()) next_state_ = state_;
        old_props_ = get(CPName::Props);

        if (const ScriptVar derive = runtime_.get(node_.type, CPName::GetDerivedStateFromProps);
            derive.isValid()) {
            // With no state pending, both names stand for one object, and assigning to it would
            // change the old state as well. With state {n: 1} and a derived {n: 2}, the copy keeps
            // n at 1 in state_, which componentDidUpdate receives as the previous state.
            if (next_state_ == state_) next_state_ = cpShallowCopy(runtime_, state_);
            const auto derived = cpGuardedCall(runtime_, &node_, derive, JS_NULL, node_.props, next_state_);
            if (!derived) return false;
            if (derived->isValid()) cpAssign(runtime_, next_state_, *derived);
        }
        set(CPName::NextState, next_state_);
        return true;
    }

    bool prepare_mount() {
        if (!call_method(CPName::ComponentWillMount)) return false;
        if (ScriptVar did_mount = get(CPName::ComponentDidMount); did_mount.isFunction()) {
            record_->renderCallbacks.push_back(std::move(did_mount));
        }
        return true;
    }

    bool prepare_update() {
        const ScriptVar& props = node_.props;
        // Compared as objects, not property by property.
        if (old_props_ != props && !call_method(CPName::ComponentWillReceiveProps, props, context_))
            return false;
        // The same vnode again. If the instance is dirty, the queue still renders it.
        if (old_->serial == node_.serial) return bail_out();

        const ScriptVar should_update = get(CPName::ShouldComponentUpdate);
        if (should_update.isValid() && !get(CPName::Force).toBool()) {
            const std::optional<ScriptVar> answer = call(should_update, props, next_state_, context_);
            if (!answer) return false;
            // Compared with false rather than tested for truth, so a method that returns undefined
            // does not stop the update. Dirty is cleared because the method has already been shown
            // the pending state.
            if (*answer == ScriptVar(false)) {
                set(CPName::Dirty, false);
                return bail_out();
            }
        }

        if (!call_method(CPName::ComponentWillUpdate, props, next_state_, context_)) return false;
        if (const ScriptVar did_update = get(CPName::ComponentDidUpdate); did_update.isValid()) {
            // The third place waits for take_snapshot(), which fills it in this same array after
            // the render.
            did_update_arguments_ = runtime_.new_array(old_props_, state_, JS_UNDEFINED);
            record_->renderCallbacks.push_back(cpNewCarrier(runtime_, did_update, did_update_arguments_));
        }
        return true;
    }

    // Nothing is rendered, but the instance still takes the new state and props, so that the next
    // update compares with these. The false makes cpDiffComponent() keep the old output.
    bool bail_out() {
        set(CPName::State, next_state_);
        set(CPName::Props, node_.props);
        record_->release_state_callbacks();
        return false;
    }

    // Dirty is cleared before each call, so afterwards it tells whether this very call set state.
    // A component that does so each time is called 25 times; the last output is used and the flag
    // stays set.
    std::optional<ScriptVar> render_function() {
        for (int calls = 1;; ++calls) {
            set(CPName::Dirty, false);
            cpBeforeRenderHook(runtime_, *record_);
            std::optional<ScriptVar> output = call(node_.type, node_.props, context_);
            if (!output || calls == kMaxRendersInOneDiff || !get(CPName::Dirty).toBool()) return output;
            adopt_next_state();
        }
    }

    std::optional<ScriptVar> render_class() {
        const ScriptVar render = get(CPName::Render);
        // The render method may read the state from the instance, so it must be there before the
        // call. Unlike a function, a class is called once per visit, even if it ends up dirty.
        adopt_next_state();
        set(CPName::Dirty, false);
        cpBeforeRenderHook(runtime_, *record_);
        std::optional<ScriptVar> output = call(render, node_.props, get(CPName::State), context_);
        if (output) record_->release_state_callbacks();
        return output;
    }

    bool normalize(const ScriptVar& output) {
        // A failed cpNormalizeChild() leaves its exception pending for route_exception() to take.
        return cpNormalizeChild(runtime_, node_.rendered, output) || route_exception();
    }

    // Also runs on mount, where nobody receives the result.
    bool take_snapshot() {
        constexpr uint32_t kSnapshotArgument = 2;
        const auto snapshot = call_method(CPName::GetSnapshotBeforeUpdate, old_props_, state_);
        // On mount, or without componentDidUpdate, there is no array, and set_item() ignores the
        // undefined target.
        if (snapshot) runtime_.set_item(did_update_arguments_, kSnapshotArgument, *snapshot);
        return snapshot.has_value();
    }

    void push_children() {
        DiffChildrenNode& children = diff_.push<DiffChildrenNode>(entry_);
        const ScriptVar provide = get(CPName::GetChildContext);
        if (!provide.isValid()) return;
        // A copy, so that what this component adds reaches only the nodes below it. An error
        // thrown by getChildContext is only reported, and the visit still succeeds.
        children.ownContext = cpShallowCopy(runtime_, *entry_.globalContext);
        cpAssign(runtime_, children.ownContext, provide.call(instance_.value()));
        // Points into the entry itself, which must therefore stay at its address while its
        // children use the context.
        children.globalContext = &children.ownContext;
    }

    CPDiffContext& diff_;
    CPRuntime& runtime_;
    DiffNode& entry_;
    CPVNode& node_;
    CPVNode* const old_;

    bool is_class_ = false;
    ScriptVar instance_;
    CPComponent* record_ = nullptr;
    ScriptVar context_;
    ScriptVar provider_;
    ScriptVar old_props_;
    ScriptVar state_;  // before this update
    ScriptVar next_state_;
    ScriptVar did_update_arguments_;
};

}  // namespace

// A visit that failed late may have left a new list in `rendered`; both branches drop it.
void cpDiffComponent(CPDiffContext& diff, DiffNode& entry) {
    if (ComponentVisit(diff, entry).run()) return;
    if (entry.oldVNode) {
        entry.vnode->take_output_of(*entry.oldVNode);
    } else {
        entry.vnode->rendered.clear();
    }
    if (entry.item) entry.item->keptOutput = true;
}

}  // namespace orvane
