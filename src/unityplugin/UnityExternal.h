// The `external` object of pages in the Unity host: its messages go to the host's callbacks.
#pragma once

#include "core/script/ScriptExternal.h"

namespace orvane {

class UnityExternal final : public ScriptExternal {
public:
    OV_SCRIPT_CLASS(UnityExternal);

    using ScriptExternal::ScriptExternal;

    void send_message(const char* text) override;

private:
    void post_rpc(std::string_view text);
    void show_modal(bool modal);
    void set_log_enabled(bool enabled);
};

}  // namespace orvane
