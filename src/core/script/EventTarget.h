// The base of every object that receives events: for each event type, one `on<type>` handler and the
// listeners that addEventListener added.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/script/ScriptBinding.h"
#include "core/script/ScriptVar.h"

namespace orvane {

class ElementEvent;
struct EventPosition;

// A "type" is an event's name, such as "click"; its "key" is "on" + type. Both are case-sensitive.
class EventTarget : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(EventTarget);

    ~EventTarget() override;

    // Anything is stored, and as often as it is added; only functions are ever called.
    void add_listener(std::string_view type, script::ScriptVar listener);
    // Removes every listener that is strictly equal to `listener`.
    void remove_listener(std::string_view type, const script::ScriptVar& listener);
    // The handler stays.
    void clear_listeners_of(std::string_view type);
    // Drops every handler and listener.
    virtual void clear_listeners();

    void set_event_handler(std::string_view key, script::ScriptVar handler);
    // Undefined when none was set.
    script::ScriptVar get_event_handler(std::string_view key) const;
    // Whether dispatching `key` would call anything.
    bool has_listener(std::string_view key) const;

    // Calls the handler and then every listener, as they stood when the dispatch began, and returns whether
    // one of them stopped propagation. Passing the event on to a parent is the caller's business, and the
    // caller must expect that script has meanwhile dropped every other reference to this target.
    bool dispatch_event(std::string_view key, ElementEvent& event);

    // Derives an event's offset and screen positions from its client position. Only elements can.
    virtual void place_event(EventPosition& position) {}

    void detach() override;
    void gc_mark(JSRuntime* runtime, JS_MarkFunc* mark) override;

private:
    struct ListenerEntry {
        std::string key;
        script::ScriptVar handler;
        std::vector<script::ScriptVar> listeners;
    };

    const ListenerEntry* find_entry(std::string_view key) const;
    ListenerEntry& entry_for(std::string_view key);
    void call_handler(const script::ScriptVar& function, ElementEvent& event);

    // A target has a handful of types at most, so a list beats a map in both time and size.
    // Made for the first handler or listener: most targets never have one.
    std::unique_ptr<std::vector<ListenerEntry>> entries_;
};

}  // namespace orvane
