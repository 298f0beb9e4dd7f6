// The document's fonts and painting, passed on to the host's draw interface.
#include "common/public/Profiler.h"
#include "core/helper/image/SlotAttachment.h"
#include "core/html/css/H5MediaQuery.h"
#include "core/html/window/H5Window.h"
#include "core/html/window/IKMDraw.h"
#include "core/html/window/background_tiling.h"
#include "platform/clock.h"

namespace orvane {
namespace {

constexpr int32_t kColorBits = 32;

// The null test comes first, so callers may pass an image that was never set. Painting,
// `update_image` and `get_image_size` all rely on that.
bool is_drawable(const ImageHandler* image) {
    return image && image->isValid();
}

// The border's own widths, or the image's slices when it has none.
std::array<int16_t, 4> border_image_widths(const BorderPaint& borders) {
    // The order is left, top, right, bottom, and the loop below fills the same positions from the
    // slices by index.
    std::array<int16_t, 4> widths{borders.left.width, borders.top.width, borders.right.width,
                                  borders.bottom.width};
    // One side that isn't zero is enough to keep all four. Widths of 0, 2, 0, 0 are returned as
    // they are, and the slices are used only when every side is 0.
    if (widths != std::array<int16_t, 4>{}) return widths;
    for (size_t side = 0; side < widths.size(); ++side) {
        // The cast narrows, so a slice has to fit into 16 bits to come through unchanged.
        widths[side] = static_cast<int16_t>(borders.nine_slice.slices[side]);
    }
    return widths;
}

}  // namespace

// ---- Fonts ----

void H5Window::create_font(std::string_view face, FontRecord& font) {
    // Without a draw interface `font` stays as the caller passed it.
    if (draw_) draw_->create_font(face, font);
}

void H5Window::delete_font(FontHandle font) {
    if (draw_) draw_->delete_font(font);
}

float H5Window::text_width(std::string_view text, FontHandle font) {
    OV_PROFILE_ZONE("orvane::H5Window::text_width");
    // Without a draw interface every text measures 1, whatever its length, the empty one included.
    return draw_ ? draw_->text_width(text, font) : 1;
}

float H5Window::char_width(char32_t character, FontHandle font) {
    OV_PROFILE_ZONE("orvane::H5Window::char_width");
    return draw_ ? draw_->char_width(character, font) : 1;
}

int H5Window::points_to_pixels(int points) {
    // Without a draw interface a point counts as one pixel, so 12 gives 12.
    return draw_ ? draw_->points_to_pixels(points) : points;
}

int H5Window::get_default_font_size() {
    return draw_ ? draw_->get_default_font_size() : 0;
}

std::string_view H5Window::get_default_font_name() {
    return draw_ ? draw_->get_default_font_name() : "";
}

// ---- Painting ----

template <auto Operation, class... Arguments>
void H5Window::forward_draw(const Arguments&... arguments) {
    // All painting that goes through here is dropped while no interface is attached, so the
    // document can be painted without checking for one.
    if (!draw_) return;
    // Reading the clock costs about as much as recording a command, and only the profiler shows the sum.
    if (!debug_settings_.show_profiler) return (draw_->*Operation)(arguments...);
    const int64_t start = get_clock_ticks();
    (draw_->*Operation)(arguments...);
    // Adds up over the calls, so the sum covers every command forwarded while the profiler is
    // shown. What is drawn directly through `vector_draw` isn't in it.
    draw_time_ += static_cast<uint64_t>(get_clock_ticks() - start);
}

// Each push and its pop take the same path through `forward_draw`, so the interface gets the
// nesting just as the document made it. A new pair has to keep to this, or the levels no longer
// match.
void H5Window::push_clip_box(PaintTarget target, DrawId id, const ClipBox& clip) {
    forward_draw<&IKMDraw::push_clip_box>(target, id, clip);
}

void H5Window::pop_clip(PaintTarget target) {
    forward_draw<&IKMDraw::pop_clip>(target);
}

void H5Window::push_group(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) {
    forward_draw<&IKMDraw::push_group>(target, id, matrix, size);
}

void H5Window::pop_group(PaintTarget target) {
    forward_draw<&IKMDraw::pop_group>(target);
}

void H5Window::push_layer(PaintTarget target, DrawId id, const Matrix2D& matrix, Size size) {
    forward_draw<&IKMDraw::push_layer>(target, id, matrix, size);
}

void H5Window::pop_layer(PaintTarget target) {
    forward_draw<&IKMDraw::pop_layer>(target);
}

void H5Window::push_slot(PaintTarget target, DrawId id, const Matrix2D& matrix, const Handler& attachment,
                         const Rect& rect) {
    forward_draw<&IKMDraw::push_slot>(target, id, matrix, attachment, rect);
}

void H5Window::pop_slot(PaintTarget target) {
    forward_draw<&IKMDraw::pop_slot>(target);
}

void H5Window::draw_box_shadow(PaintTarget target, DrawId id, const Matrix2D& matrix,
                               const BoxShadowPaint& shadow) {
    forward_draw<&IKMDraw::draw_box_shadow>(target, id, matrix, shadow);
}

void H5Window::draw_background(PaintTarget target, DrawId id, const Matrix2D& matrix,
                               const BackgroundPaint& background) {
    // The colour goes first, since the image has to lie on top of it. A fully transparent colour
    // would show nothing and costs no command.
    if (background.color.alpha != 0) {
        forward_draw<&IKMDraw::draw_rect>(target, id, matrix, background.box, background.color,
                                          background.radii);
    }
    // No image at all is a finished background. An image that isn't valid is different: the colour
    // is already drawn, but the picture is incomplete, and the interface is told so.
    if (!background.image) return;
    if (!is_drawable(background.image)) return note_unsteady();
    // An empty placement means that there is nothing to show of the image. It is skipped without a
    // note, as the image itself is there.
    if (const std::optional<BackgroundPlacement> placement = place_background_image(background)) {
        forward_draw<&IKMDraw::draw_image>(target, id, matrix,
                                           ImageDraw{.image = background.image,
                                                     .destination = placement->destination,
                                                     .source = placement->source,
                                                     .repeat = background.repeat,
                                                     .attachment = background.attachment,
                                                     .tint = background.tint,
                                                     .radii = background.radii});
    }
}

void H5Window::draw_borders(PaintTarget target, DrawId id, const Matrix2D& matrix, const BorderPaint& borders,
                            const Rect& box) {
    // A border image replaces the plain border. While that image isn't valid neither of them is
    // drawn, and the paint is noted as unsteady.
    if (!borders.image) return forward_draw<&IKMDraw::draw_border>(target, id, matrix, borders, box);
    if (!borders.image->isValid()) return note_unsteady();
    forward_draw<&IKMDraw::draw_image>(target, id, matrix,
                                       ImageDraw{.image = borders.image,
                                                 .destination = box,
                                                 .source = borders.source,
                                                 .repeat = BackgroundRepeat::NoRepeat,
                                                 .attachment = BackgroundAttachment::Fixed,
                                                 .nine_slice = borders.nine_slice,
                                                 .tint = borders.tint,
                                                 .radii = borders.radii,
                                                 .border_widths = border_image_widths(borders)});
}

void H5Window::draw_image(PaintTarget target, DrawId id, const Matrix2D& matrix, const ImagePaint& image) {
    // Unlike a background, a missing image counts as unsteady here too, not only an invalid one.
    if (!is_drawable(image.image)) return note_unsteady();
    forward_draw<&IKMDraw::draw_image>(
        target, id, matrix,
        ImageDraw{.image = image.image,
                  .destination = image.destination,
                  .source = {0, 0, image.image_size.width, image.image_size.height},
                  .repeat = image.repeat,
                  .attachment = image.attachment,
                  .nine_slice = image.nine_slice,
                  .tint = image.tint,
                  .radii = image.radii});
}

void H5Window::draw_text(PaintTarget target, DrawId id, const Matrix2D& matrix, std::string_view text,
                         const TextPaint& paint) {
    // Text without a font is dropped, and this isn't noted as unsteady.
    if (paint.font) forward_draw<&IKMDraw::draw_text>(target, id, matrix, text, paint);
}

void H5Window::draw_line(PaintTarget target, DrawId id, const Matrix2D& matrix, const LinePaint& line) {
    forward_draw<&IKMDraw::draw_line>(target, id, matrix, line);
}

VectorDraw* H5Window::vector_draw() {
    // The caller draws on the returned object directly, past this class, so the note is made
    // before handing it out. The result is null without a draw interface.
    note_unsteady();
    return draw_ ? draw_->vector_draw() : nullptr;
}

RunStart H5Window::start_run(uint32_t context) {
    return draw_ ? draw_->start_run(context) : RunStart{};
}

void H5Window::end_run(RecordRun& run, const RunStart& start) {
    if (draw_) {
        draw_->end_run(run, start);
    } else {
        // Clears what an earlier paint left in `run`, since nothing was recorded this time.
        run = {};
    }
}

bool H5Window::repeat_run(RecordRun& run, uint32_t context) {
    // False without an interface, so the caller can't take the records as repeated and has to
    // paint the content itself.
    return draw_ && draw_->repeat_run(run, context);
}

void H5Window::note_unsteady() {
    if (draw_) draw_->note_unsteady();
}

// ---- Resources of the host's ----

ObjectPtr<ImageHandler> H5Window::create_image_from_pixels(uint32_t width, uint32_t height, uint32_t flags,
                                                           std::span<const uint8_t> pixels) {
    // Callers have to expect null, as images are made by the draw interface.
    if (!draw_) return nullptr;
    ObjectPtr<ImageHandler> image = draw_->create_image("");
    // RGBA8 takes four bytes a pixel, so 64 by 32 pixels come to 8192 bytes. The size of the span
    // is passed on as it is.
    image->upload(width, height, flags, TextureFormat::Rgba8, pixels.data(),
                  static_cast<uint32_t>(pixels.size()));
    image->confirm_texture();
    return image;
}

void H5Window::update_image(ImageHandler* image, std::span<const uint8_t> pixels) {
    // A null or invalid image is left alone, and the new pixels are dropped.
    if (is_drawable(image)) image->update(pixels.data(), static_cast<uint32_t>(pixels.size()));
}

ObjectPtr<SlotAttachment> H5Window::create_slot_attachment(std::string_view name) {
    return draw_ ? draw_->create_slot_attachment(name) : nullptr;
}

// ---- Sizes and the cursor ----

Size H5Window::get_image_size(ImageHandler* image) {
    // A size of 0 by 0 stands for an image that is null or not valid yet.
    if (!is_drawable(image)) return {};
    const IntSize size = image->get_size();
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

Rect H5Window::get_client_rect() {
    return {0, 0, static_cast<float>(inner_size_.width), static_cast<float>(inner_size_.height)};
}

void H5Window::get_media_features(H5MediaFeatures& features) {
    features.type = MediaType::Screen;
    // Both pairs come from the window's inner size, not from `screen_size_`: a window 800 wide
    // gives 800 for the width and for the device width.
    features.width = features.device_width = static_cast<int32_t>(inner_size_.width);
    features.height = features.device_height = static_cast<int32_t>(inner_size_.height);
    features.color = kColorBits;
}

void H5Window::set_cursor(std::string_view name) {
    if (draw_) draw_->set_cursor(name);
}

}  // namespace orvane
