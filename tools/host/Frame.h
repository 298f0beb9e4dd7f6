// A copy of a submitted frame. The engine's records are valid only during submit_frame, and a frame that
// repeats is not sent again, so a host that draws later keeps its own.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "orvane/draw_records.h"

namespace host {

struct Command {
    OvCommandType type;
    // The pointers inside the record are stale; the texts they led to follow below.
    std::variant<OvPopBuffer, OvPushGroupBuffer, OvPushClipBuffer, OvPushSlotCmd, OvDrawRectBuffer,
                 OvDrawBorderBuffer, OvDrawLineBuffer, OvDrawBoxShadowBuffer, OvDrawTextBuffer,
                 OvDrawTextShadowBuffer, OvDrawImageBuffer>
        record;
    std::string element_id;
    std::string element_class;
    std::string text;
};

using Frame = std::vector<Command>;

// Also undoes the engine's y flips: in the copy, y grows downwards everywhere.
Frame copy_frame(const OvWindowInfo& info);

// One line for each command, indented by its nesting.
std::string describe_frame(const Frame& frame);

}  // namespace host
