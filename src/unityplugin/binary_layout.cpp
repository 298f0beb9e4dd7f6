// Pins the size of every record that hosts share, and the offset of each of its fields. Hosts are built
// against these numbers, often in another language: a failure here is a broken binary interface.
#include <cstddef>

#include "orvane/orvane.h"

#define OV_RECORD(Type, size, ...)             \
    namespace layout_of_##Type {               \
        using Record = Type;                   \
        static_assert(sizeof(Record) == size); \
        __VA_ARGS__                            \
    }
#define OV_AT(offset, field) static_assert(offsetof(Record, field) == offset);

// clang-format off
OV_RECORD(OvHostCallbacks, 392,
    OV_AT(0, host_alloc) OV_AT(8, host_free) OV_AT(16, load_file) OV_AT(24, unload_file)
    OV_AT(32, request_load) OV_AT(40, log_message) OV_AT(48, points_to_pixels) OV_AT(56, external_message)
    OV_AT(64, rpc_post) OV_AT(72, create_font) OV_AT(80, delete_font) OV_AT(88, text_width)
    OV_AT(96, create_texture) OV_AT(104, get_texture_size) OV_AT(112, update_texture)
    OV_AT(120, release_texture) OV_AT(128, submit_frame) OV_AT(136, show_modal)
    OV_AT(144, show_input_method) OV_AT(152, hide_input_method) OV_AT(160, set_cursor)
    OV_AT(168, script_created) OV_AT(176, page_loaded) OV_AT(184, open_url) OV_AT(192, window_notify)
    OV_AT(200, set_window_pass) OV_AT(208, set_window_priority) OV_AT(216, close_window) OV_AT(224, alert)
    OV_AT(232, confirm) OV_AT(240, move_by) OV_AT(248, move_to) OV_AT(256, resize_by) OV_AT(264, resize_to)
    OV_AT(272, scroll_by) OV_AT(280, scroll_to) OV_AT(288, is_external_image) OV_AT(296, mount_attachment)
    OV_AT(304, release_attachment) OV_AT(312, char_width) OV_AT(320, script_error)
    OV_AT(328, query_texture_formats) OV_AT(336, script_destroyed) OV_AT(344, to_data_url)
    OV_AT(352, free_data_url) OV_AT(360, get_clipboard_text) OV_AT(368, free_clipboard_text)
    OV_AT(376, set_clipboard_text) OV_AT(384, request_load_sync))

OV_RECORD(OvHostBuffer, 16,
    OV_AT(0, data) OV_AT(8, size))

OV_RECORD(OvFontMetrics, 16,
    OV_AT(0, height) OV_AT(2, baseline) OV_AT(4, descent))

OV_RECORD(OvCapabilities, 12,
    OV_AT(0, texture_formats) OV_AT(4, paint_throttling) OV_AT(5, letter_spacing) OV_AT(6, text_shaping)
    OV_AT(9, premultiply) OV_AT(10, premultiply_linear))

OV_RECORD(OvWindowInfo, 256,
    OV_AT(0, script_memory) OV_AT(208, worker_task_count) OV_AT(212, asset_memory) OV_AT(232, commands)
    OV_AT(240, command_count) OV_AT(252, use_atlas))

OV_RECORD(OvCmdBufferItem, 16,
    OV_AT(0, type) OV_AT(8, record))

OV_RECORD(OvElementTail, 24,
    OV_AT(0, kind_mask) OV_AT(8, class_name) OV_AT(16, id))

OV_RECORD(OvBorderEdge, 12,
    OV_AT(0, width) OV_AT(4, style) OV_AT(8, color))

OV_RECORD(OvNineSlice, 24,
    OV_AT(0, repeat) OV_AT(4, model) OV_AT(8, slices))

OV_RECORD(OvPopBuffer, 1,
    OV_AT(0, unused))

OV_RECORD(OvPushGroupBuffer, 112,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, page_matrix) OV_AT(52, inverse_page_matrix)
    OV_AT(76, width) OV_AT(80, height) OV_AT(88, element))

OV_RECORD(OvPushClipBuffer, 120,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, page_matrix) OV_AT(52, inverse_page_matrix)
    OV_AT(76, rect) OV_AT(96, element))

OV_RECORD(OvPushSlotCmd, 72,
    OV_AT(0, element_id) OV_AT(4, attachment_id) OV_AT(8, matrix) OV_AT(32, rect) OV_AT(48, element))

OV_RECORD(OvDrawRectBuffer, 112,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, rect) OV_AT(44, color) OV_AT(52, radii)
    OV_AT(88, element))

OV_RECORD(OvDrawBorderBuffer, 152,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, box) OV_AT(44, left) OV_AT(56, right) OV_AT(68, top)
    OV_AT(80, bottom) OV_AT(92, radii) OV_AT(128, element))

OV_RECORD(OvDrawLineBuffer, 80,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, width) OV_AT(32, style) OV_AT(36, color)
    OV_AT(40, start) OV_AT(48, end) OV_AT(56, element))

OV_RECORD(OvDrawBoxShadowBuffer, 112,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, box) OV_AT(44, radii) OV_AT(76, blur) OV_AT(80, color)
    OV_AT(84, inset) OV_AT(88, element))

OV_RECORD(OvDrawTextBuffer, 112,
    OV_AT(0, element_id) OV_AT(4, font) OV_AT(8, matrix) OV_AT(32, text_storage) OV_AT(40, text)
    OV_AT(48, text_length) OV_AT(52, text_hash) OV_AT(56, color) OV_AT(60, box) OV_AT(76, letter_spacing)
    OV_AT(80, stroke_width) OV_AT(84, stroke_color) OV_AT(88, element))

OV_RECORD(OvDrawTextShadowBuffer, 64,
    OV_AT(0, element_id) OV_AT(4, matrix) OV_AT(28, color) OV_AT(32, blur) OV_AT(40, element))

OV_RECORD(OvDrawImageBuffer, 176,
    OV_AT(0, element_id) OV_AT(4, texture_id) OV_AT(8, matrix) OV_AT(32, destination) OV_AT(48, source)
    OV_AT(64, repeat) OV_AT(68, attachment) OV_AT(72, nine_slice) OV_AT(96, tint) OV_AT(100, radii)
    OV_AT(132, border_widths) OV_AT(152, element))

OV_RECORD(OvVectorVertex, 24,
    OV_AT(0, x) OV_AT(4, y) OV_AT(8, inner_color) OV_AT(12, outer_color) OV_AT(16, u) OV_AT(20, v))

OV_RECORD(OvVectorPath, 16,
    OV_AT(0, fill_first) OV_AT(4, fill_count) OV_AT(8, stroke_first) OV_AT(12, stroke_count))

OV_RECORD(OvVectorCall, 48,
    OV_AT(0, kind) OV_AT(4, texture_id) OV_AT(8, is_text) OV_AT(12, path_first) OV_AT(16, path_count)
    OV_AT(20, vertex_first) OV_AT(24, vertex_count) OV_AT(28, uniform_offset) OV_AT(32, blend))

OV_RECORD(OvVectorUniforms, 404,
    OV_AT(0, texture_id) OV_AT(4, scissor_matrix) OV_AT(68, paint_matrix) OV_AT(132, inner_color)
    OV_AT(148, outer_color) OV_AT(164, scissor_extent) OV_AT(172, scissor_scale) OV_AT(180, paint_extent)
    OV_AT(188, radius) OV_AT(192, feather) OV_AT(196, stroke_multiplier) OV_AT(200, stroke_threshold)
    OV_AT(208, shader) OV_AT(212, gradient_kind) OV_AT(216, gradient_values) OV_AT(240, stop_count)
    OV_AT(244, stop_offsets) OV_AT(276, stop_colors))

OV_RECORD(OvVectorTextParams, 88,
    OV_AT(0, font_size) OV_AT(4, letter_spacing) OV_AT(8, blur) OV_AT(12, alignment) OV_AT(16, font)
    OV_AT(20, x) OV_AT(24, y) OV_AT(28, inverse_scale) OV_AT(32, transform) OV_AT(56, inner_color)
    OV_AT(72, outer_color))

OV_RECORD(OvVectorBackend, 136,
    OV_AT(0, viewport_width) OV_AT(4, viewport_height) OV_AT(20, uniform_stride) OV_AT(24, flags)
    OV_AT(32, calls) OV_AT(40, call_capacity) OV_AT(44, call_count) OV_AT(48, paths)
    OV_AT(56, path_capacity) OV_AT(60, path_count) OV_AT(64, vertices) OV_AT(72, vertex_capacity)
    OV_AT(76, vertex_count) OV_AT(80, uniforms) OV_AT(88, uniform_capacity) OV_AT(92, uniform_count)
    OV_AT(96, flush) OV_AT(104, create_texture) OV_AT(112, update_texture) OV_AT(120, delete_texture)
    OV_AT(128, texture_size))
// clang-format on

#undef OV_AT
#undef OV_RECORD
