// The events of WebSocket and XMLHttpRequest. To script they are classes without a parent: a handler finds
// neither `type` nor `target` on them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/public/Profiler.h"
#include "core/script/ElementEvent.h"

namespace orvane::net {

// For "open" and "error" too, whose `data` is a text.
class WebsocketMsgEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(WebsocketMsgEvent);

    WebsocketMsgEvent(EventTarget* target, script::ScriptVar data)
        : ElementEvent(target, "websocketmsgevent"), data_(std::move(data)) {}

private:
    script::ScriptVar data_;
};

class WebsocketCloseEvent final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(WebsocketCloseEvent);

    WebsocketCloseEvent(EventTarget* target, int32_t code, std::string_view reason, bool was_clean)
        : ElementEvent(target, "websocketcloseevent"), code_(code), reason_(reason), was_clean_(was_clean) {}

private:
    int32_t code_;
    std::string reason_;
    bool was_clean_;
};

class xmlhttprequest_event final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(xmlhttprequest_event);

    explicit xmlhttprequest_event(EventTarget* target) : ElementEvent(target, "xmlhttprequestevent") {}
};

class xmlhttprequest_error_event final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(xmlhttprequest_error_event);

    xmlhttprequest_error_event(EventTarget* target, std::string_view message)
        : ElementEvent(target, "xmlhttprequesterrorevent"), message_(message) {}

private:
    std::string message_;
};

class xmlhttprequest_progress_event final : public ElementEvent {
public:
    OV_SCRIPT_CLASS(xmlhttprequest_progress_event);

    xmlhttprequest_progress_event(EventTarget* target, int32_t loaded, int32_t total)
        : ElementEvent(target, "xmlhttprequestprogressevent"), loaded_(loaded), total_(total) {}

    bool length_computable() const { return total_ > 0 && loaded_ <= total_; }

private:
    int32_t loaded_;
    int32_t total_;
};

// Dispatches a new Event at `target`, inside the profiling zone `zone`. Makes none when nobody listens.
template <class Event, class... Fields>
void fire_net_event(EventTarget& target, const char* zone, std::string_view key, Fields&&... fields) {
    OV_PROFILE_ZONE(zone);
    if (!target.has_listener(key)) return;
    target.dispatch_event(key, *make_event<Event>(&target, std::forward<Fields>(fields)...));
}

}  // namespace orvane::net
