/*
 * Implements contexts as ordinary components: cpCreateContext builds a consumer and a provider
 * function tied together by an id, and a provider instance sets itself up on its first render.
 * From then on it offers a map from that id to itself, through which cpFindProvider reaches it and
 * cpContextValue reads its value. Subscribers sit in an array on the provider and each points back
 * to it, so cpLeaveProvider has something to undo only after cpSubscribe. A changed value queues a
 * render for the subscribers.
 */
#include "ext/context.h"

#include "common/public/string_util.h"
#include "ext/render.h"

namespace orvane {
namespace {

ScriptVar value_prop(CPRuntime& runtime, const ScriptVar& props) {
    return props.isValid() ? runtime.get(props, CPName::Value) : ScriptVar();
}

ScriptVar cpProviderGetChildContext(CPRuntime& runtime, const CPCall& call) {
    return runtime.get(call.self(), CPName::ProviderContext);
}

// Appends without looking for duplicates, so an instance that subscribes twice holds two slots,
// and its back pointer names the latest provider.
ScriptVar cpProviderSub(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar subscribers = runtime.get(call.self(), CPName::ProviderSubs);
    runtime.set_item(subscribers, runtime.length(subscribers), call.get_arg(0));
    runtime.set(call.get_arg(0), CPName::ProviderHost, call.self());
    return {};
}

// Never declines. Queueing the subscribers reaches those below a component that does.
ScriptVar cpProviderShouldUpdate(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar provider = call.self();
    // Compares the value in the props that the provider holds with the one in the props passed in;
    // equal values queue nothing.
    if (value_prop(runtime, runtime.get(provider, CPName::Props)) == value_prop(runtime, call.get_arg(0)))
        return {};

    const ScriptVar subscribers = runtime.get(provider, CPName::ProviderSubs);
    // The length is read again at each step, and slots that cpLeaveProvider has emptied are passed
    // over.
    for (uint32_t index = 0; index < runtime.length(subscribers); ++index) {
        if (const ScriptVar subscriber = runtime.item(subscribers, index); subscriber.isValid()) {
            cpEnQueueRender(runtime, subscriber);
        }
    }
    return {};
}

ScriptVar cpContextProvider(CPRuntime& runtime, const CPCall& call) {
    if (call.count() < 2) return runtime.null();
    const ScriptVar provider = call.self();
    // Later renders find the method in place and skip the setup, which would otherwise replace the
    // subscriber array with an empty one.
    if (!runtime.get(provider, CPName::GetChildContext).isValid()) {
        const ScriptVar id = runtime.get(runtime.get(provider, CPName::Constructor), CPName::ContextId);
        const ScriptVar providers = runtime.new_object();
        providers.setProperty(runtime.text_of(id).c_str(), provider);

        runtime.set(provider, CPName::GetChildContext, cpNewFunction<cpProviderGetChildContext>(runtime));
        runtime.set(provider, CPName::ProviderContext, providers);
        runtime.set(provider, CPName::ProviderSubs, runtime.new_array());
        runtime.set(provider, CPName::ShouldComponentUpdate, cpNewFunction<cpProviderShouldUpdate>(runtime));
        runtime.set(provider, CPName::Sub, cpNewFunction<cpProviderSub>(runtime));
    }
    return runtime.get(call.get_arg(0), CPName::Children);
}

// Its "contextType" makes the diff pass the context's value as the second argument.
ScriptVar cpContextConsumer(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar props = call.get_arg(0);
    if (call.count() < 2 || !props.isValid()) return runtime.null();
    const ScriptVar render = runtime.get(props, CPName::Children);
    if (!render.isFunction()) return runtime.null();
    return runtime.checked(runtime.invoke(render, call.this_value(), call.get_arg(1)));
}

}  // namespace

ScriptVar cpCreateContext(CPRuntime& runtime, const CPCall& call) {
    const ScriptVar consumer = cpNewFunction<cpContextConsumer>(runtime);
    const ScriptVar provider = cpNewFunction<cpContextProvider>(runtime);
    const std::string id = string_format("__cC%u", runtime.contextCounter++);

    ScriptVar context = runtime.new_object();
    runtime.set(context, CPName::Consumer, consumer);
    runtime.set(context, CPName::Provider, provider);
    runtime.set(context, CPName::Id, id);
    // Without an argument the default is null, while an explicit undefined stays undefined.
    runtime.set(context, CPName::DefaultValue, call.count() > 0 ? call.get_arg(0) : runtime.null());
    runtime.set(provider, CPName::ContextId, id);
    runtime.set(consumer, CPName::ContextType, context);
    return context;
}

ScriptVar cpFindProvider(CPRuntime& runtime, const ScriptVar& providers, const ScriptVar& context) {
    return runtime.get_by_key(providers, runtime.get(context, CPName::Id));
}

ScriptVar cpContextValue(CPRuntime& runtime, const ScriptVar& provider, const ScriptVar& context) {
    // A provider without a value prop yields undefined, not the default.
    return provider.isValid() ? value_prop(runtime, runtime.get(provider, CPName::Props))
                              : runtime.get(context, CPName::DefaultValue);
}

void cpSubscribe(CPRuntime& runtime, const ScriptVar& provider, const ScriptVar& instance) {
    // The provider must have rendered once, since cpContextProvider installs this method then.
    runtime.get(provider, CPName::Sub).call(provider.value(), instance);
}

void cpLeaveProvider(CPRuntime& runtime, const ScriptVar& instance) {
    const ScriptVar provider = runtime.get(instance, CPName::ProviderHost);
    if (!provider.isValid()) return;
    const ScriptVar subscribers = runtime.get(provider, CPName::ProviderSubs);
    for (uint32_t index = 0, count = runtime.length(subscribers); index < count; ++index) {
        // Emptying the slot instead of removing it keeps the other indices steady: leaving a in
        // [a, b, a] gives three slots with only b filled.
        if (runtime.item(subscribers, index) == instance) runtime.set_item(subscribers, index, {});
    }
}

}  // namespace orvane
