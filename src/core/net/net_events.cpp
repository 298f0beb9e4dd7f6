#include "core/net/net_events.h"

#include "core/script/ClassBuilder.h"

namespace orvane::net {

OV_BIND_CLASS(WebsocketMsgEvent, script::ScriptBinding, "WebsocketMsgEvent") {
    members.accessor<&WebsocketMsgEvent::data_>("data");
}

OV_BIND_CLASS(WebsocketCloseEvent, script::ScriptBinding, "WebsocketCloseEvent") {
    members.accessor<&WebsocketCloseEvent::code_>("code")
        .accessor<&WebsocketCloseEvent::reason_>("reason")
        .accessor<&WebsocketCloseEvent::was_clean_>("wasClean");
}

OV_BIND_CLASS(xmlhttprequest_event, script::ScriptBinding, "xmlhttprequest_event") {}

OV_BIND_CLASS(xmlhttprequest_error_event, script::ScriptBinding, "xmlhttprequest_error_event") {
    members.accessor<&xmlhttprequest_error_event::message_>("message");
}

OV_BIND_CLASS(xmlhttprequest_progress_event, script::ScriptBinding, "xmlhttprequest_progress_event") {
    members.accessor<&xmlhttprequest_progress_event::total_>("total")
        .accessor<&xmlhttprequest_progress_event::loaded_>("loaded")
        .accessor<&xmlhttprequest_progress_event::length_computable>("lengthComputable");
}

}  // namespace orvane::net
