#include "core/script/EventTarget.h"

#include <algorithm>

#include "core/script/ClassBuilder.h"
#include "core/script/ContextRecord.h"
#include "core/script/ElementEvent.h"

namespace orvane {
namespace {

std::string key_of_type(std::string_view type) {
    return std::string("on").append(type);
}

// A page may have made `event` read-only; that must not fail the dispatch.
void set_global_event(JSContext* ctx, JSValue value) {
    const JSValue global = script::get_global_object(ctx);
    if (JS_SetProperty(ctx, global, script::record_of(ctx).event_atom, value) < 0)
        script::clear_exception(ctx);
    script::free_value(ctx, global);
}

}  // namespace

OV_BIND_CLASS(EventTarget, script::ScriptBinding, "EventTarget") {
    members.method<&EventTarget::add_listener>("addEventListener")
        .method<&EventTarget::remove_listener>("removeEventListener");
}

EventTarget::~EventTarget() {
    EventTarget::clear_listeners();
}

const EventTarget::ListenerEntry* EventTarget::find_entry(std::string_view key) const {
    if (!entries_) return nullptr;
    const auto entry = std::ranges::find(*entries_, key, &ListenerEntry::key);
    return entry == entries_->end() ? nullptr : &*entry;
}

EventTarget::ListenerEntry& EventTarget::entry_for(std::string_view key) {
    if (!entries_) entries_ = std::make_unique<std::vector<ListenerEntry>>();
    const auto entry = std::ranges::find(*entries_, key, &ListenerEntry::key);
    return entry == entries_->end() ? entries_->emplace_back(ListenerEntry{std::string(key)}) : *entry;
}

void EventTarget::add_listener(std::string_view type, script::ScriptVar listener) {
    entry_for(key_of_type(type)).listeners.push_back(std::move(listener));
}

void EventTarget::remove_listener(std::string_view type, const script::ScriptVar& listener) {
    const std::string key = key_of_type(type);
    if (find_entry(key)) std::erase(entry_for(key).listeners, listener);
}

// Here and below, values are released only once the table is in order again: a finaliser may look at it.
void EventTarget::clear_listeners_of(std::string_view type) {
    const std::string key = key_of_type(type);
    if (find_entry(key)) std::exchange(entry_for(key).listeners, {});
}

void EventTarget::clear_listeners() {
    std::exchange(entries_, {});
}

void EventTarget::set_event_handler(std::string_view key, script::ScriptVar handler) {
    join_context(handler.context());
    entry_for(key).handler = std::move(handler);
}

script::ScriptVar EventTarget::get_event_handler(std::string_view key) const {
    const ListenerEntry* entry = find_entry(key);
    return entry ? entry->handler : script::ScriptVar();
}

bool EventTarget::has_listener(std::string_view key) const {
    const ListenerEntry* entry = find_entry(key);
    return entry && (entry->handler.isFunction() ||
                     std::ranges::any_of(entry->listeners, &script::ScriptVar::isFunction));
}

bool EventTarget::dispatch_event(std::string_view key, ElementEvent& event) {
    const ListenerEntry* entry = find_entry(key);
    if (!entry) return false;

    // A listener may edit the table, or drop the last reference to this target.
    const ObjectPtr<EventTarget> self(this);
    const std::vector<script::ScriptVar> listeners = entry->listeners;

    call_handler(script::ScriptVar(entry->handler), event);
    bool stopped = event.isPropagationStopped();
    for (const script::ScriptVar& listener : listeners) {
        call_handler(listener, event);
        stopped |= event.isPropagationStopped();
    }
    return stopped;
}

void EventTarget::call_handler(const script::ScriptVar& function, ElementEvent& event) {
    if (!function.isFunction()) return;
    JSContext* ctx = function.context();
    const auto receiver = script::ScriptVar::adopt(ctx, to_js_object(ctx));
    const auto argument = script::ScriptVar::from(ctx, &event);
    set_global_event(ctx, argument.to_script(ctx));
    function.call(receiver.value(), argument);
    if (function.context()) set_global_event(ctx, JS_NULL);
}

void EventTarget::detach() {
    clear_listeners();
    ScriptBinding::detach();
}

void EventTarget::gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) {
    if (!entries_) return;
    for (const ListenerEntry& entry : *entries_) {
        entry.handler.mark(runtime, mark);
        for (const script::ScriptVar& listener : entry.listeners) listener.mark(runtime, mark);
    }
}

}  // namespace orvane
