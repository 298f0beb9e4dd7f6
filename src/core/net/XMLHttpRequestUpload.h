// The `upload` of an XMLHttpRequest, through which script follows the sending of the body. It has no state
// besides its listeners: the request owns it and decides when each event fires.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/script/EventTarget.h"

namespace orvane::net {

class XMLHttpRequestUpload final : public EventTarget {
public:
    OV_SCRIPT_CLASS(XMLHttpRequestUpload);

    // The request has these too.
    static constexpr std::string_view kHandlerNames[] = {
        "onabort", "onerror", "onload", "onloadend", "onloadstart", "onprogress", "ontimeout",
    };

    void fire_onloadstart();
    void fire_onprogress(int32_t loaded, int32_t total);
    void fire_onload();
    void fire_onabort();
    void fire_ontimeout();
    void fire_onerror(std::string_view message);
    void fire_onloadend();
};

}  // namespace orvane::net
