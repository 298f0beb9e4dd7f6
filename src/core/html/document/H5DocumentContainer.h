// Everything outside the DOM that a document and its elements reach: fonts, painting, resources, the cursor,
// the input method and the script state. The page window implements it. Host thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "common/public/TextMeasurer.h"
#include "common/public/km_object.h"
#include "core/helper/image/ImageHandler.h"
#include "core/html/document/paint_types.h"

namespace orvane {

class DataStream;
class H5Element;
class H5ElementTag;
class SlotAttachment;
class Uri;
class VectorDraw;
struct H5MediaFeatures;

namespace script {
class ScriptState;
}

class H5DocumentContainer : public TextMeasurer {
public:
    // Receives a null stream when nothing was loaded, the final URL, and the result code (0 on success).
    using ResourceCompletion = std::function<void(ObjectPtr<DataStream> stream, const Uri& uri, int code)>;

    // ---- Fonts ----

    // Makes a host font with the size, weight, decoration and slant that `font` holds, and fills in its
    // handle and metrics.
    virtual void create_font(std::string_view face, FontRecord& font) = 0;
    virtual void delete_font(FontHandle font) = 0;
    virtual int points_to_pixels(int points) = 0;
    virtual int get_default_font_size() = 0;
    virtual std::string_view get_default_font_name() = 0;

    // ---- Painting. Every matrix maps the element's own coordinates to the window's. ----

    virtual void push_clip_box(PaintTarget target, DrawId id, const ClipBox& clip) = 0;
    virtual void pop_clip(PaintTarget target) = 0;
    virtual void push_group(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) = 0;
    virtual void pop_group(PaintTarget target) = 0;
    virtual void push_layer(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) = 0;
    virtual void pop_layer(PaintTarget target) = 0;
    virtual void push_slot(PaintTarget target, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                           const Rect& rect) = 0;
    virtual void pop_slot(PaintTarget target) = 0;

    virtual void draw_box_shadow(PaintTarget target, DrawId id, const Matrix2D& matrix,
                                 const BoxShadowPaint& shadow) = 0;
    virtual void draw_background(PaintTarget target, DrawId id, const Matrix2D& matrix,
                                 const BackgroundPaint& background) = 0;
    virtual void draw_borders(PaintTarget target, DrawId id, const Matrix2D& matrix,
                              const BorderPaint& borders, const Rect& box) = 0;
    virtual void draw_image(PaintTarget target, DrawId id, const Matrix2D& matrix,
                            const ImagePaint& image) = 0;
    virtual void draw_text(PaintTarget target, DrawId id, const Matrix2D& matrix, std::string_view text,
                           const TextPaint& paint) = 0;
    virtual void draw_line(PaintTarget target, DrawId id, const Matrix2D& matrix, const LinePaint& line) = 0;
    // Canvas drawing; null when the host draws no canvas.
    virtual VectorDraw* vector_draw() { return nullptr; }

    // Runs of records that a later frame takes again, as IKMDraw describes them. Without a draw interface
    // that keeps them, nothing is taken again.
    virtual RunStart start_run(std::uint32_t /*context*/) { return {}; }
    virtual void end_run(RecordRun& run, const RunStart& /*start*/) { run = {}; }
    virtual bool repeat_run(RecordRun& /*run*/, std::uint32_t /*context*/) { return false; }
    virtual void note_unsteady() {}

    // The innermost element being painted; null outside a paint. See PaintElementScope.
    const H5Element* painting_element() const { return painting_element_; }

    // ---- Resources ----

    // Starts loading the image if need be; null without a host. With `notify`, the requester's
    // on_image_settled is called, never inside this call. Its "share" and "sync" attributes steer the load.
    virtual ObjectPtr<ImageHandler> load_image(std::string_view url, bool notify, H5Element* requester) = 0;
    // A valid image of these RGBA8 pixels, or null without a host. `flags` are UploadFlag bits.
    virtual ObjectPtr<ImageHandler> create_image_from_pixels(uint32_t width, uint32_t height, uint32_t flags,
                                                             std::span<const uint8_t> pixels) = 0;
    // Does nothing for an image that is null or has not arrived.
    virtual void update_image(ImageHandler* image, std::span<const uint8_t> pixels) = 0;
    // Null without a host.
    virtual ObjectPtr<SlotAttachment> create_slot_attachment(std::string_view name) = 0;
    // 0 by 0 for an image that is null or has not arrived.
    virtual Size get_image_size(ImageHandler* image) = 0;
    // Holds the page's "load" event back until the data has arrived. With a requester, the completion is only
    // called while that lives.
    virtual void load_resource(std::string_view url, H5Element* requester, ResourceCompletion completion) = 0;
    virtual std::string resolve_url(std::string_view url) = 0;
    virtual void open_link(std::string_view url, H5ElementTag& link) = 0;

    // ---- The window ----

    virtual Rect get_client_rect() = 0;
    virtual void get_media_features(H5MediaFeatures& features) = 0;
    virtual const HostCapabilities& get_texture_formats() const = 0;
    virtual void set_cursor(std::string_view name) = 0;
    // Brings up the host's text input for an editable element, whose text it is from then on, and puts it
    // away again. Both are true when the host did it.
    virtual bool show_input_method(H5ElementTag& /*element*/) { return false; }
    virtual bool hide_input_method() { return false; }
    virtual script::ScriptState* get_script_state() = 0;

protected:
    H5DocumentContainer() = default;
    ~H5DocumentContainer() = default;

private:
    friend class PaintElementScope;

    const H5Element* painting_element_ = nullptr;
};

// While it lives, the draw records name `element` as the one being painted.
class PaintElementScope {
public:
    PaintElementScope(H5DocumentContainer& container, const H5Element& element)
        : container_(container), outer_(std::exchange(container.painting_element_, &element)) {}
    ~PaintElementScope() { container_.painting_element_ = outer_; }

    PaintElementScope(const PaintElementScope&) = delete;
    PaintElementScope& operator=(const PaintElementScope&) = delete;

private:
    H5DocumentContainer& container_;
    const H5Element* outer_;
};

}  // namespace orvane
