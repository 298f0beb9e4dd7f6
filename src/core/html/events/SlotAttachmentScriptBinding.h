// What script sees of the host's attachment in a slot element: a copy of its source and its id.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/script/ScriptBinding.h"

namespace orvane {

class SlotAttachmentScriptBinding final : public script::ScriptBinding {
public:
    OV_SCRIPT_CLASS(SlotAttachmentScriptBinding);

    SlotAttachmentScriptBinding(std::string_view src, uint32_t handle)
        : src_(src), handle_(static_cast<int32_t>(handle)) {}

private:
    std::string src_;
    int32_t handle_;  // Pages expect a signed number.
};

}  // namespace orvane
