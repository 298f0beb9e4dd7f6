/*
 * Carries a page's calls to the host: texts are made fit for a callback first, and the modal and
 * message calls add this object's id.
 */
#include "unityplugin/UnityExternal.h"

#include "core/script/ClassBuilder.h"
#include "unityplugin/HostCallbacks.h"
#include "unityplugin/UnityLogger.h"

namespace orvane {
namespace {

// What a page sends stays readable until the next script tick, as every temporary text does.
const char* temporary_host_text(const char* text) {
    // The cleaned text dies with this object, so it is copied to temporary storage unless it is
    // still the caller's own pointer.
    const unityPlugin::HostText clean(text);
    return clean.c_str() == text ? text : to_temp_cstring(clean.c_str());
}

}  // namespace

OV_BIND_CLASS(UnityExternal, ScriptExternal, "UnityExternal") {
    members.method<&UnityExternal::post_rpc>("luaRPCPost")
        .method<&UnityExternal::show_modal>("showModal")
        .method<&UnityExternal::set_log_enabled>("enableLog");
}

void UnityExternal::send_message(const char* text) {
    unityPlugin::getHostCallbacks().external_message(get_id(), temporary_host_text(text));
}

void UnityExternal::post_rpc(std::string_view text) {
    // A view need not end in NUL, so it is copied into a terminated text before it is cleaned.
    unityPlugin::getHostCallbacks().rpc_post(temporary_host_text(to_temp_cstring(text)));
}

void UnityExternal::show_modal(bool modal) {
    unityPlugin::getHostCallbacks().show_modal(get_id(), modal);
}

void UnityExternal::set_log_enabled(bool enabled) {
    unityPlugin::UnityLogger::instance().set_enabled(enabled);
}

}  // namespace orvane
