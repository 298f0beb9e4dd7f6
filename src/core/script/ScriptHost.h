// What the script layer needs of the page window that owns a script state.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvane {
class ErrorEvent;
}

namespace orvane::script {

class ScriptHost {
public:
    // The id under which the page's files are loaded.
    virtual uint32_t get_window_id() const = 0;
    // Dispatches an uncaught error under the key "onerror".
    virtual void fire_onerror(ErrorEvent& event) = 0;
    // Follows fire_onerror(): emits the window's script-error signal and tells the host window.
    // `from_page_code` is false when the fault lies in a bytecode container.
    virtual void notify_script_error(bool from_page_code, std::string_view text) = 0;

protected:
    ~ScriptHost() = default;
};

}  // namespace orvane::script
