#include "core/net/XMLHttpRequestUpload.h"

#include "core/net/net_events.h"
#include "core/script/ClassBuilder.h"

namespace orvane::net {

OV_BIND_CLASS(XMLHttpRequestUpload, EventTarget, "XMLHttpRequestUpload") {
    members.event_handlers(kHandlerNames);
}

void XMLHttpRequestUpload::fire_onloadstart() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onloadstart",
                                         "onloadstart");
}

void XMLHttpRequestUpload::fire_onprogress(int32_t loaded, int32_t total) {
    fire_net_event<xmlhttprequest_progress_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onprogress",
                                                  "onprogress", loaded, total);
}

void XMLHttpRequestUpload::fire_onload() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onload", "onload");
}

void XMLHttpRequestUpload::fire_onabort() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onabort", "onabort");
}

void XMLHttpRequestUpload::fire_ontimeout() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_ontimeout",
                                         "ontimeout");
}

void XMLHttpRequestUpload::fire_onerror(std::string_view message) {
    fire_net_event<xmlhttprequest_error_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onerror",
                                               "onerror", message);
}

void XMLHttpRequestUpload::fire_onloadend() {
    fire_net_event<xmlhttprequest_event>(*this, "orvane::net::XMLHttpRequestUpload::fire_onloadend",
                                         "onloadend");
}

}  // namespace orvane::net
