// The painting half of the draw interface: each call becomes a record in host memory, in the form that
// orvane/draw_records.h describes, and is folded into the frame's hash.
#pragma once

#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "common/public/string_util.h"
#include "core/html/window/IKMDraw.h"
#include "unityplugin/ObjectPool.h"
#include "unityplugin/frame_hash.h"

namespace orvane {
class H5DocumentContainer;
class H5Element;
}  // namespace orvane

namespace orvane::unityPlugin {

// Calls that would draw nothing are dropped and leave the hash alone.
class CommandRecorder : public IKMDraw {
public:
    // Takes back the records of the last frame. `painter`, which may be null, says which element is being
    // painted; it must outlive the drawing calls that follow.
    void start_frame(const H5DocumentContainer* painter);
    std::span<CmdBufferItem* const> commands() const { return commands_.in_use(); }
    uint32_t frame_hash() const { return frame_hash_; }
    // The frame drew no image, canvas or slot, whose content may change while the page does not.
    bool is_plain_frame() const { return plain_frame_; }

    void push_clip(PaintTarget, DrawId id, const Matrix2D& matrix, const Rect& rect) override;
    void pop_clip(PaintTarget) override;
    void push_group(PaintTarget, DrawId id, const Matrix2D& matrix, Size size) override;
    void pop_group(PaintTarget) override;
    void push_layer(PaintTarget, DrawId id, const Matrix2D& matrix, Size size) override;
    void pop_layer(PaintTarget) override;
    void push_slot(PaintTarget, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                   const Rect& rect) override;
    void pop_slot(PaintTarget) override;

    void draw_rect(PaintTarget, DrawId id, const Matrix2D& matrix, const Rect& rect, WebColor color,
                   const CornerRadii& radii) override;
    void draw_border(PaintTarget, DrawId id, const Matrix2D& matrix, const BorderPaint& borders,
                     const Rect& box) override;
    void draw_box_shadow(PaintTarget, DrawId id, const Matrix2D& matrix,
                         const BoxShadowPaint& shadow) override;
    void draw_image(PaintTarget, DrawId id, const Matrix2D& matrix, const ImageDraw& image) override;
    void draw_text(PaintTarget, DrawId id, const Matrix2D& matrix, std::string_view text,
                   const TextPaint& paint) override;
    void draw_line(PaintTarget, DrawId id, const Matrix2D& matrix, const LinePaint& line) override;

    // Shows the whole of a canvas's render target in the page.
    void draw_render_target(uint32_t texture_id, const Matrix2D& matrix, const Rect& destination, Size size);

    // A run is taken again in place only: each pool then holds its records where the last frame had them,
    // which is true while every record of this frame so far has the type and the record that its place had.
    RunStart start_run(uint32_t context) override;
    void end_run(RecordRun& run, const RunStart& start) override;
    bool repeat_run(RecordRun& run, uint32_t context) override;
    void note_unsteady() override { ++unsteady_; }
    // How many records runs have taken again, over the recorder's life.
    uint64_t repeated_records() const { return repeated_records_; }

protected:
    ~CommandRecorder() = default;

private:
    // A record being filled in over what its place held in the last frame. Its fields are set through `set`,
    // which tells whether the record still holds the same bytes.
    template <class Record>
    struct Recording {
        Record& record;
        uint32_t& hash;
        bool changed;  // a record that no earlier frame used counts as changed

        template <class Field, class Value>
        void set(Field& field, const Value& value) {
            const Field next = static_cast<Field>(value);
            // Once a record has changed, as every new one has, its fields are written without a look.
            if (!changed && std::memcmp(&field, &next, sizeof(Field)) == 0) return;
            field = next;
            changed = true;
        }
    };

    template <class Record>
    Record& append(OvCommandType type);
    // What all records share: the element and the matrix.
    template <class Record>
    void fill_shared(Record& record, DrawId id, const Matrix2D& matrix);
    // Also fills in what all records share.
    template <class Record>
    Record& append(OvCommandType type, DrawId id, const Matrix2D& matrix);
    template <class Record>
    [[gnu::always_inline]] Recording<Record> append_recording(OvCommandType type, DrawId id,
                                                              const Matrix2D& matrix);
    // Fills in the next entry of the frame's list.
    void place_command(OvCommandType type, void* record) {
        OvCmdBufferItem& item = commands_.acquire();
        if (item.type == type && item.record == record) [[likely]]
            return;
        in_step_ = false;
        item = {type, record};
    }
    // What a run's context includes of the innermost open frame.
    uint32_t frame_digest() const;
    // Each call follows the placing of one command, whose hash it keeps for a frame that takes it again.
    void add_to_hash(uint32_t call_hash) {
        commands_.last_memo() = call_hash;
        frame_hash_ = fold_hash(frame_hash_, call_hash);
    }
    // Uses the next record of the pool of a command of this type as it is.
    [[gnu::always_inline]] void skip_record(uint32_t type);
    // Adds `hash_record()`, which must depend on the record alone. Most of a steady frame repeats the last
    // one record by record, and a record that holds the same bytes as before keeps its hash.
    template <class Record, class Hash>
    void add_record_to_hash(Recording<Record>& recording, const Hash& hash_record);
    OvElementTail element_tail();
    // The element's own text, or a copy made UTF-8 that lasts until the next frame starts. Inline, as each
    // element that a frame paints asks it for its names.
    const char* tail_text(const std::string& text) {
        // Names of plain ASCII, nearly all of them, need no look further.
        return may_hold_lone_surrogate(text) ? copied_tail_text(text) : text.c_str();
    }
    const char* copied_tail_text(const std::string& text);
    void make_tail_utf8(const std::string& id, const std::string* classes);

    void open_group(OvCommandType type, DrawId id, const Matrix2D& matrix, Size size);
    const Matrix2D& open_frame(const Matrix2D& matrix);
    void close_frame(OvCommandType type);
    void record_image(DrawId id, uint32_t texture_id, const Matrix2D& matrix, const ImageDraw& image);

    ObjectPool<CmdBufferItem> commands_;
    std::tuple<RecordPool<OvPushGroupBuffer>, RecordPool<OvPushClipBuffer>, RecordPool<OvPushSlotCmd>,
               RecordPool<OvPopBuffer>, RecordPool<OvDrawRectBuffer>, RecordPool<OvDrawBorderBuffer>,
               RecordPool<OvDrawBoxShadowBuffer>, RecordPool<OvDrawImageBuffer>, RecordPool<OvDrawTextBuffer>,
               RecordPool<OvDrawTextShadowBuffer>, RecordPool<OvDrawLineBuffer>>
        pools_;
    // One for each text record, which keeps its address.
    std::deque<std::string> text_storage_;

    // From the page into each open group, layer, clip and slot. The page's own identity stays at the bottom.
    std::vector<Matrix2D> frame_inverses_{Matrix2D()};
    const H5DocumentContainer* painter_ = nullptr;
    // The tail of the element that was painted last, which the next records of a frame usually share.
    const H5Element* tail_element_ = nullptr;
    OvElementTail tail_{};
    // The copies that tail_text made in this frame come first; each keeps its room for the next frame.
    std::deque<std::string> tail_texts_;
    size_t tail_texts_used_ = 0;
    uint32_t frame_hash_ = kHashSeed;
    uint32_t frame_serial_ = 1;  // Counts the frames recorded; a run of frame 0 is none.
    uint32_t unsteady_ = 0;      // Draws of content that may change by itself, in this frame.
    uint64_t repeated_records_ = 0;
    bool in_step_ = true;  // Every entry so far is the one its place held in the last frame.
    bool plain_frame_ = true;
};

}  // namespace orvane::unityPlugin
