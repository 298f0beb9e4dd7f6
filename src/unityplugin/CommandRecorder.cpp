#include "unityplugin/CommandRecorder.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "core/helper/image/ImageHandler.h"
#include "core/html/document/H5DocumentContainer.h"
#include "core/html/dom/H5ElementTag.h"
#include "unityplugin/record_conversions.h"

namespace orvane::unityPlugin {
namespace {

bool is_invisible(const BorderPaint& b) {
    return (b.left.width | b.right.width | b.top.width | b.bottom.width) == 0 ||
           (b.left.color.alpha | b.right.color.alpha | b.top.color.alpha | b.bottom.color.alpha) == 0;
}

}  // namespace

void CommandRecorder::start_frame(const H5DocumentContainer* painter) {
    commands_.release_all();
    std::apply([](auto&... pool) { (pool.release_all(), ...); }, pools_);
    painter_ = painter;
    tail_element_ = nullptr;
    tail_texts_used_ = 0;
    frame_hash_ = kHashSeed;
    ++frame_serial_;
    unsteady_ = 0;
    in_step_ = true;
    plain_frame_ = true;
}

uint32_t CommandRecorder::frame_digest() const {
    const Matrix2D& inverse = frame_inverses_.back();
    return hash_of(std::bit_cast<uint32_t>(inverse.a), std::bit_cast<uint32_t>(inverse.b),
                   std::bit_cast<uint32_t>(inverse.c), std::bit_cast<uint32_t>(inverse.d),
                   std::bit_cast<uint32_t>(inverse.tx), std::bit_cast<uint32_t>(inverse.ty));
}

RunStart CommandRecorder::start_run(uint32_t context) {
    return {static_cast<uint32_t>(commands_.size()), unsteady_, context ^ frame_digest()};
}

void CommandRecorder::end_run(RecordRun& run, const RunStart& start) {
    if (unsteady_ != start.unsteady) {
        run = {};
        return;
    }
    run = {frame_serial_, start.position, static_cast<uint32_t>(commands_.size()) - start.position,
           start.context};
}

inline void CommandRecorder::skip_record(uint32_t type) {
    const auto skip = [this]<class Record>(std::type_identity<Record>) {
        std::get<RecordPool<Record>>(pools_).skip();
    };
    switch (type) {
        case OV_CMD_PUSH_GROUP:
        case OV_CMD_PUSH_LAYER: return skip(std::type_identity<OvPushGroupBuffer>());
        case OV_CMD_PUSH_CLIP: return skip(std::type_identity<OvPushClipBuffer>());
        case OV_CMD_PUSH_SLOT: return skip(std::type_identity<OvPushSlotCmd>());
        case OV_CMD_POP_GROUP:
        case OV_CMD_POP_CLIP:
        case OV_CMD_POP_LAYER:
        case OV_CMD_POP_SLOT: return skip(std::type_identity<OvPopBuffer>());
        case OV_CMD_RECT: return skip(std::type_identity<OvDrawRectBuffer>());
        case OV_CMD_BORDER: return skip(std::type_identity<OvDrawBorderBuffer>());
        case OV_CMD_BOX_SHADOW: return skip(std::type_identity<OvDrawBoxShadowBuffer>());
        case OV_CMD_IMAGE: return skip(std::type_identity<OvDrawImageBuffer>());
        case OV_CMD_TEXT: return skip(std::type_identity<OvDrawTextBuffer>());
        case OV_CMD_TEXT_SHADOW: return skip(std::type_identity<OvDrawTextShadowBuffer>());
        case OV_CMD_LINE: return skip(std::type_identity<OvDrawLineBuffer>());
        default: return;
    }
}

bool CommandRecorder::repeat_run(RecordRun& run, uint32_t context) {
    const size_t position = commands_.size();
    if (!in_step_ || run.frame == 0 || run.frame + 1 != frame_serial_ || run.start != position ||
        position + run.count > commands_.capacity() || run.context != (context ^ frame_digest())) {
        return false;
    }
    // The frame inverses need no care: a run's pushes and pops are balanced.
    for (size_t index = position; index < position + run.count; ++index) {
        skip_record(commands_.held(index).type);
        frame_hash_ = fold_hash(frame_hash_, commands_.held_memo(index));
    }
    commands_.skip(run.count);
    run.frame = frame_serial_;
    repeated_records_ += run.count;
    return true;
}

template <class Record>
Record& CommandRecorder::append(OvCommandType type) {
    Record& record = std::get<RecordPool<Record>>(pools_).acquire();
    place_command(type, &record);
    return record;
}

template <class Record>
void CommandRecorder::fill_shared(Record& record, DrawId id, const Matrix2D& matrix) {
    record.element_id = id;
    record.matrix = to_host_flipped(frame_inverses_.back() * matrix);
    record.element = element_tail();
}

template <class Record>
Record& CommandRecorder::append(OvCommandType type, DrawId id, const Matrix2D& matrix) {
    Record& record = append<Record>(type);
    fill_shared(record, id, matrix);
    return record;
}

template <class Record>
inline CommandRecorder::Recording<Record> CommandRecorder::append_recording(OvCommandType type, DrawId id,
                                                                            const Matrix2D& matrix) {
    const auto slot = std::get<RecordPool<Record>>(pools_).acquire_slot();
    place_command(type, &slot.record);
    Recording<Record> recording{slot.record, slot.memo, slot.is_new};
    recording.set(slot.record.element_id, id);
    recording.set(slot.record.matrix, to_host_flipped(frame_inverses_.back() * matrix));
    recording.set(slot.record.element, element_tail());
    return recording;
}

template <class Record, class Hash>
void CommandRecorder::add_record_to_hash(Recording<Record>& recording, const Hash& hash_record) {
    static_assert(std::is_trivially_copyable_v<Record>);
    if (recording.changed) recording.hash = hash_record();
    add_to_hash(recording.hash);
}

// The texts are the element's own. No script runs between painting and submission, so they last, and so
// does the tail of an element within a frame.
OvElementTail CommandRecorder::element_tail() {
    const H5Element* element = painter_ ? painter_->painting_element() : nullptr;
    if (!element) return {};
    if (element == tail_element_) return tail_;
    const std::string& id = element->get_id();
    const H5ElementTag* tag = element->as_tag();
    const AttributeMap* attributes = tag ? &tag->get_attribute_map() : nullptr;
    const std::string* classes = attributes ? attributes->find(atoms::kClass) : nullptr;
    tail_element_ = element;
    tail_ = {element->get_kind_mask(), !attributes ? nullptr : classes ? classes->c_str() : "", id.c_str()};
    // Most elements have no id, and an attribute map tells whether any of its texts may need a copy: nearly
    // every frame looks at none of the names, and calls nothing for them.
    if (!id.empty() || (classes && attributes->may_hold_lone_surrogates())) [[unlikely]]
        make_tail_utf8(id, classes);
    return tail_;
}

void CommandRecorder::make_tail_utf8(const std::string& id, const std::string* classes) {
    tail_.id = tail_text(id);
    if (classes) tail_.class_name = tail_text(*classes);
}

const char* CommandRecorder::copied_tail_text(const std::string& text) {
    if (tail_texts_used_ == tail_texts_.size()) tail_texts_.emplace_back();
    const char* host_text = replace_lone_surrogates(text.c_str(), tail_texts_[tail_texts_used_]);
    if (host_text == text.c_str()) [[likely]]
        return host_text;
    // Copies go by their order in the frame, which a run that is taken again would upset.
    ++tail_texts_used_;
    note_unsteady();
    return host_text;
}

const Matrix2D& CommandRecorder::open_frame(const Matrix2D& matrix) {
    return frame_inverses_.emplace_back(matrix.inverse());
}

void CommandRecorder::close_frame(OvCommandType type) {
    // Hosts rely on pushes and pops being balanced.
    if (frame_inverses_.size() == 1) return;
    frame_inverses_.pop_back();
    append<OvPopBuffer>(type);
    add_to_hash(type);
}

void CommandRecorder::open_group(OvCommandType type, DrawId id, const Matrix2D& matrix, Size size) {
    auto recording = append_recording<OvPushGroupBuffer>(type, id, matrix);
    auto& record = recording.record;
    const OvMatrix page_matrix = to_host(matrix);
    if (std::memcmp(&record.page_matrix, &page_matrix, sizeof page_matrix) == 0) {
        // The inverse of the same matrix is the one that the record holds. What it lacks, the turns, reaches
        // no record.
        const OvMatrix& inverse = record.inverse_page_matrix;
        frame_inverses_.push_back({inverse.a, inverse.b, inverse.c, inverse.d, inverse.e, inverse.f});
    } else {
        recording.set(record.page_matrix, page_matrix);
        recording.set(record.inverse_page_matrix, to_host(open_frame(matrix)));
    }
    recording.set(record.width, size.width);
    recording.set(record.height, size.height);
    add_record_to_hash(recording, [&] { return hash_of(record.matrix); });
}

void CommandRecorder::push_group(PaintTarget, DrawId id, const Matrix2D& matrix, Size size) {
    open_group(OV_CMD_PUSH_GROUP, id, matrix, size);
}

void CommandRecorder::push_layer(PaintTarget, DrawId id, const Matrix2D& matrix, Size size) {
    open_group(OV_CMD_PUSH_LAYER, id, matrix, size);
}

void CommandRecorder::push_clip(PaintTarget, DrawId id, const Matrix2D& matrix, const Rect& rect) {
    const Matrix2D at_origin = matrix * Matrix2D::translation(rect.x, rect.y);
    auto& record = append<OvPushClipBuffer>(OV_CMD_PUSH_CLIP, id, at_origin);
    record.page_matrix = to_host(at_origin);
    record.inverse_page_matrix = to_host(open_frame(at_origin));
    record.rect = {0, 0, rect.width, rect.height};
    add_to_hash(hash_of(record.page_matrix, record.rect));
}

void CommandRecorder::push_slot(PaintTarget, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                                const Rect& rect) {
    plain_frame_ = false;
    note_unsteady();
    auto& record = append<OvPushSlotCmd>(OV_CMD_PUSH_SLOT, id, matrix);
    record.attachment_id = static_cast<uint32_t>(attachment.getId());
    record.rect = to_host(rect);
    open_frame(matrix);
    add_to_hash(hash_of(id, record.matrix, to_host(matrix), record.rect, record.attachment_id));
}

void CommandRecorder::pop_group(PaintTarget) {
    close_frame(OV_CMD_POP_GROUP);
}
void CommandRecorder::pop_layer(PaintTarget) {
    close_frame(OV_CMD_POP_LAYER);
}
void CommandRecorder::pop_clip(PaintTarget) {
    close_frame(OV_CMD_POP_CLIP);
}
void CommandRecorder::pop_slot(PaintTarget) {
    close_frame(OV_CMD_POP_SLOT);
}

void CommandRecorder::draw_rect(PaintTarget, DrawId id, const Matrix2D& matrix, const Rect& rect,
                                WebColor color, const CornerRadii& radii) {
    if (has_no_area(rect) || color.alpha == 0) return;
    auto recording = append_recording<OvDrawRectBuffer>(OV_CMD_RECT, id, matrix);
    auto& record = recording.record;
    recording.set(record.rect, to_host_flipped(rect));
    recording.set(record.color, to_host(color));
    recording.set(record.radii, to_host(radii));
    add_record_to_hash(recording,
                       [&] { return hash_of(record.matrix, record.rect, record.color, record.radii); });
}

void CommandRecorder::draw_border(PaintTarget, DrawId id, const Matrix2D& matrix, const BorderPaint& borders,
                                  const Rect& box) {
    if (has_no_area(box) || is_invisible(borders)) return;
    auto recording = append_recording<OvDrawBorderBuffer>(OV_CMD_BORDER, id, matrix);
    auto& record = recording.record;
    recording.set(record.box, to_host(box));
    recording.set(record.left, to_host(borders.left));
    recording.set(record.right, to_host(borders.right));
    recording.set(record.top, to_host(borders.top));
    recording.set(record.bottom, to_host(borders.bottom));
    recording.set(record.radii, to_host(borders.radii));
    add_record_to_hash(recording, [&] {
        return hash_of(record.matrix, record.box, record.left, record.right, record.top, record.bottom,
                       record.radii);
    });
}

void CommandRecorder::draw_box_shadow(PaintTarget, DrawId id, const Matrix2D& matrix,
                                      const BoxShadowPaint& shadow) {
    if (has_no_area(shadow.box)) return;
    auto& record = append<OvDrawBoxShadowBuffer>(OV_CMD_BOX_SHADOW, id, matrix);
    record.box = to_host_flipped(shadow.box);
    record.radii = to_host(shadow.radii);
    record.blur = shadow.blur;
    record.color = to_host(shadow.color);
    record.inset = shadow.inset;
    add_to_hash(hash_of(record.matrix, record.box, record.radii, record.blur, record.color, record.inset));
}

void CommandRecorder::draw_image(PaintTarget, DrawId id, const Matrix2D& matrix, const ImageDraw& image) {
    if (has_no_area(image.destination) || has_no_area(image.source)) return;
    record_image(id, static_cast<uint32_t>(image.image->getId()), matrix, image);
}

void CommandRecorder::draw_render_target(uint32_t texture_id, const Matrix2D& matrix, const Rect& destination,
                                         Size size) {
    // Hosts know a canvas by the texture id in place of the element's, and by the black tint.
    record_image(texture_id, texture_id, matrix,
                 {.destination = destination,
                  .source = {0, 0, size.width, size.height},
                  .attachment = BackgroundAttachment::Fixed,
                  .tint = WebColor(0, 0, 0)});
}

void CommandRecorder::record_image(DrawId id, uint32_t texture_id, const Matrix2D& matrix,
                                   const ImageDraw& image) {
    plain_frame_ = false;
    note_unsteady();
    auto& record = append<OvDrawImageBuffer>(OV_CMD_IMAGE, id, matrix);
    record.texture_id = texture_id;
    record.destination = to_host_flipped(image.destination);
    record.source = to_host(image.source);
    record.repeat = static_cast<uint32_t>(image.repeat);
    record.attachment = static_cast<uint32_t>(image.attachment);
    record.nine_slice = to_host(image.nine_slice);
    record.tint = to_host(image.tint);
    record.radii = to_host(image.radii);
    record.border_widths = to_host(image.border_widths);
    add_to_hash(hash_of(texture_id, record.matrix, record.destination, record.source, record.repeat,
                        record.attachment, record.nine_slice, record.tint, record.radii,
                        record.border_widths));
}

void CommandRecorder::draw_text(PaintTarget, DrawId id, const Matrix2D& matrix, std::string_view text,
                                const TextPaint& paint) {
    if (paint.shadow_blur > 0) {
        auto& shadow = append<OvDrawTextShadowBuffer>(OV_CMD_TEXT_SHADOW, id, matrix);
        shadow.color = to_host(paint.color);
        shadow.blur = paint.shadow_blur;
        return add_to_hash(hash_of(shadow.matrix, shadow.color, shadow.blur));
    }

    auto recording = append_recording<OvDrawTextBuffer>(OV_CMD_TEXT, id, matrix);
    auto& record = recording.record;
    const bool is_new = !record.text_storage;
    if (is_new) record.text_storage = &text_storage_.emplace_back();
    std::string& storage = *static_cast<std::string*>(record.text_storage);
    // The record usually holds this very text from the last frame.
    if (is_new || storage != text) {
        storage = text.substr(0, text.find('\0'));
        record.text = storage.c_str();
        record.text_length = static_cast<uint32_t>(storage.size());
        record.text_hash = hash_text(storage);
        recording.changed = true;
    }
    recording.set(record.font, paint.font);
    recording.set(record.color, to_host(paint.color));
    recording.set(record.box, to_host(paint.box));
    recording.set(record.letter_spacing, paint.letter_spacing);
    recording.set(record.stroke_width, paint.stroke_width);
    recording.set(record.stroke_color, to_host(paint.stroke_color));
    add_record_to_hash(recording, [&] {
        return hash_of(record.font, record.matrix, record.text_hash, record.color, record.box,
                       record.letter_spacing, record.stroke_width, record.stroke_color);
    });
}

void CommandRecorder::draw_line(PaintTarget, DrawId id, const Matrix2D& matrix, const LinePaint& line) {
    if (line.style <= BorderStyle::Hidden || line.color.alpha == 0) return;
    auto& record = append<OvDrawLineBuffer>(OV_CMD_LINE, id, matrix);
    record.width = line.width;
    record.style = static_cast<uint32_t>(line.style);
    record.color = to_host(line.color);
    record.start = to_host_flipped(line.from);
    record.end = to_host_flipped(line.to);
    add_to_hash(hash_of(record.matrix, record.width, record.style, record.color, record.start, record.end));
}

}  // namespace orvane::unityPlugin
