/*
 * Turns the draw commands of a window into Commands that own their texts. copy_frame follows the
 * array of pointers, copy_command picks the record type that belongs to each command type, and
 * copy_record copies the record with its strings and turns its y axis around.
 */
#include "Frame.h"

#include <span>

namespace host {
namespace {

template <typename Record>
void copy_record(const void* source, Command& command) {
    // The flips below act on this copy, so the engine's record stays as it was.
    Record& record = command.record.emplace<Record>(*static_cast<const Record*>(source));
    if (record.element.id) command.element_id = record.element.id;
    if (record.element.class_name) command.element_class = record.element.class_name;

    // Subtracting from zero, unlike negating, never gives a negative zero.
    const auto flip = [](auto&... values) { ((values = 0 - values), ...); };
    // Mirroring y on both sides of the matrix changes the sign of b, c and f, while d is mirrored
    // twice and stays. A shift of f = -40 becomes 40. Of a rectangle only y changes, never the
    // height.
    flip(record.matrix.b, record.matrix.c, record.matrix.f);
    if constexpr (std::is_same_v<Record, OvDrawRectBuffer>) flip(record.rect.y);
    if constexpr (std::is_same_v<Record, OvDrawBoxShadowBuffer>) flip(record.box.y);
    if constexpr (std::is_same_v<Record, OvDrawImageBuffer>) flip(record.destination.y);
    if constexpr (std::is_same_v<Record, OvDrawLineBuffer>) flip(record.start.y, record.end.y);
    if constexpr (std::is_same_v<Record, OvDrawTextBuffer>)
        command.text.assign(record.text, record.text_length);
}

Command copy_command(const OvCmdBufferItem& item) {
    // The record starts as OvPopBuffer, the variant's first alternative. Pop commands keep it, and
    // describe_frame recognizes them by it.
    Command command{static_cast<OvCommandType>(item.type)};
    switch (command.type) {
        case OV_CMD_PUSH_GROUP:
        case OV_CMD_PUSH_LAYER: copy_record<OvPushGroupBuffer>(item.record, command); break;
        case OV_CMD_PUSH_CLIP: copy_record<OvPushClipBuffer>(item.record, command); break;
        case OV_CMD_PUSH_SLOT: copy_record<OvPushSlotCmd>(item.record, command); break;
        case OV_CMD_RECT: copy_record<OvDrawRectBuffer>(item.record, command); break;
        case OV_CMD_BORDER: copy_record<OvDrawBorderBuffer>(item.record, command); break;
        case OV_CMD_LINE: copy_record<OvDrawLineBuffer>(item.record, command); break;
        case OV_CMD_BOX_SHADOW: copy_record<OvDrawBoxShadowBuffer>(item.record, command); break;
        case OV_CMD_TEXT: copy_record<OvDrawTextBuffer>(item.record, command); break;
        case OV_CMD_TEXT_SHADOW: copy_record<OvDrawTextShadowBuffer>(item.record, command); break;
        case OV_CMD_IMAGE: copy_record<OvDrawImageBuffer>(item.record, command); break;
        case OV_CMD_POP_GROUP:
        case OV_CMD_POP_LAYER:
        case OV_CMD_POP_CLIP:
        case OV_CMD_POP_SLOT: break;
    }
    return command;
}

}  // namespace

Frame copy_frame(const OvWindowInfo& info) {
    Frame frame;
    frame.reserve(info.command_count);
    for (const OvCmdBufferItem* item : std::span(info.commands, info.command_count)) {
        frame.push_back(copy_command(*item));
    }
    return frame;
}

}  // namespace host
