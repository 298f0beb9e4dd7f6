/*
 * Receives pictures from the video module and paints them in the element's box. The module's
 * callbacks carry a number, the tag, which is looked up in g_video_players to find the element;
 * update_frame() then keeps the picture as an image for paint(). The poster travels separately:
 * update_poster() and parse_layout_styles() load it, and fire_onload() or paint() measures it.
 * Playback itself is left to H5ElementMedia, which is given this element's settings through
 * kVideoKind.
 */
#include "core/html/media/H5ElementVideo.h"

#include <cmath>

#include "common/public/Profiler.h"
#include "core/helper/services/Container.h"
#include "core/html/css/H5PropertyValue.h"
#include "core/html/document/H5Document.h"
#include "core/html/layout/ChildFrameScope.h"
#include "core/html/layout/PaintContext.h"
#include "core/html/media/VideoModule.h"
#include "platform/files.h"

namespace orvane {
namespace {

constexpr std::string_view kVideoTypes[] = {"video/mp4", "video/flv", "video/m3u8", "audio/mp3"};
constexpr std::string_view kVideoOnlyHandlerKeys[] = {"onfirstframe", "onopencache"};
// Says that the video library was not compiled in; paint() draws it in place of any picture when
// video_module() returns null.
constexpr std::string_view kPlaceholderText = "未编译视频库";
constexpr WebColor kPlaceholderColor{0, 0, 255};

int32_t g_video_log_level = 6;
MediaTagMap g_video_players;

void on_video_frame(int32_t width, int32_t height, const uint8_t* pixels, int32_t tag) {
    // A picture whose tag is no longer in the map is dropped. The cast relies on the map holding
    // only H5ElementVideo objects: it reaches the base class through kVideoKind, which only this
    // class's constructor hands over.
    if (H5ElementMedia* element = H5ElementMedia::find_player(g_video_players, tag)) {
        static_cast<H5ElementVideo*>(element)->update_frame(width, height, pixels);
    }
}

void on_video_message(int32_t code, int32_t arg1, int32_t, const char* text, int32_t tag) {
    if (H5ElementMedia* element = H5ElementMedia::find_player(g_video_players, tag)) {
        element->on_player_message(code, arg1, text);
    }
}

const MediaKind kVideoKind{.player_kind = H5_VIDEO_KIND_VIDEO,
                           .play_mode = H5_VIDEO_MODE_VIDEO,
                           .log_level = g_video_log_level,
                           .players = g_video_players,
                           .on_frame = &on_video_frame,
                           .on_message = &on_video_message,
                           .playable_types = kVideoTypes,
                           .is_video = true};

// The largest part of `box` that has the frame's proportions, centred along the free axis.
Rect contain(const Rect& box, SizeOf<int32_t> frame) {
    const float width = static_cast<float>(frame.width), height = static_cast<float>(frame.height);
    // The frame's sides must not be zero. update_frame() sees to that by refusing such frames, and
    // paint() comes here only with a valid frame image.
    const float sx = box.width / width, sy = box.height / height;
    // The smaller scale wins. A 1920x1080 frame in a 400x300 box has sx 0.208 and sy 0.278, so it
    // becomes 400x225 and moves down by 37.5. A 300x600 frame has sx 1.33 and sy 0.5, so it
    // becomes 150x300 and moves right by 125.
    if (sx <= sy) return {box.x, box.y + (box.height - height * sx) * 0.5f, box.width, height * sx};
    return {box.x + (box.width - width * sy) * 0.5f, box.y, width * sy, box.height};
}

Size to_size(SizeOf<int32_t> size) {
    return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

// One folder right below the writable path: no separator, no "." or "..", and no NUL that would cut the name
// short on its way to the file system.
bool is_single_folder_name(std::string_view name) {
    // The length 3 is spelled out because a view made from the bare literal would end at its NUL
    // and never search for it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == name.npos;
}

bool is_valid(const ObjectPtr<ImageHandler>& image) {
    return image && image->isValid();
}

}  // namespace

OV_BIND_CLASS(H5ElementVideo, H5ElementTag, "H5ElementVideo") {
    using Self = H5ElementVideo;
    bind_media_members(members);
    // Script's autoPlay and poster use the same setters as the attributes, so both ways lead to
    // one state. The last two accessors have no getter: they can be written but not read.
    members.event_handlers(kVideoOnlyHandlerKeys)
        .method<[](Self&, std::string_view name) { clear_cache_folder(name); }>("clearCacheFolder", 1)
        .accessor<[](Self& self) { return self.autoplay_; },
                  [](Self& self, bool autoplay) { self.set_autoplay(autoplay); }>("autoPlay")
        .accessor<[](Self& self) { return self.poster_url_; },
                  [](Self& self, std::string_view url) { self.update_poster(url); }>("poster")
        .accessor<[](Self& self) { return self.enable_cache_; },
                  [](Self& self, bool enable) { self.enable_cache_ = enable; }>("enableCache")
        .accessor<nullptr,
                  [](Self& self, std::string_view name) {
                      // The empty name selects the default folder; anything but one folder name is refused.
                      if (name.empty() || is_single_folder_name(name)) self.cache_folder_ = name;
                  }>("cacheFolder")
        .accessor<nullptr, [](Self&, bool enable) {
            // The switch goes to the module and is not stored in the element. The entry is
            // optional in the table, hence the second test.
            VideoModuleTable* module = video_module();
            if (module && module->set_stop_asyn) module->set_stop_asyn(enable);
        }>("asynStop");
}

H5ElementVideo::H5ElementVideo(H5Document* document) : H5ElementMedia(document, kVideoKind) {
    add_kind(kKindBit);
}

H5ElementVideo::~H5ElementVideo() {
    // Must happen here and not be left to the base destructor: by then a virtual call such as
    // on_player_stopped() no longer reaches this class's override.
    stop();
}

bool H5ElementVideo::clear_cache_folder(std::string_view name) {
    // The test is made on the very bytes that reach the file system, so a NUL cannot cut a name short.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\\\0", 3)) != name.npos) {
        // With an empty name or "." the path built below would be the writable folder itself, and
        // with ".." its parent. Unlike the cacheFolder property, the empty name therefore does not
        // stand for a default here.
        return false;
    }
    std::string path = Container::getWriteablePath();
    if (!path.ends_with('/')) path += '/';
    path += name;
    // A link is removed as a link: what it points to stays.
    return remove_path(path);
}

// ---- Attributes ----

void H5ElementVideo::parse_picture_attributes() {
    update_poster(get_attribute(atoms::kPoster));
    // Parsing can only turn the flag on; set_picture_attribute() is the place that also turns it
    // off.
    object_fit_fill_ |= get_attribute(atoms::kObjectFit) == "fill";
}

void H5ElementVideo::set_picture_attribute(Atom name, AttributeValue value) {
    // Only the exact text "true" switches autoplay on; an attribute without a value, or a removed
    // one, switches it off.
    if (name == atoms::kAutoplay) set_autoplay(value && *value == "true");
    if (name == atoms::kPoster) update_poster(value.value_or(""));
    if (name == atoms::kObjectFit) object_fit_fill_ = value && *value == "fill";
}

void H5ElementVideo::compile_picture_handlers() {
    compile_handler_attributes(kVideoOnlyHandlerKeys);
}

// ---- Pictures ----

void H5ElementVideo::update_frame(int32_t width, int32_t height, const uint8_t* pixels) {
    H5DocumentContainer* container = get_container();
    if (!container || width <= 0 || height <= 0 || !pixels) return;
    // Four bytes for each pixel, so 1920x1080 gives 8,294,400 bytes. The sides are widened before
    // multiplying, because the product of two large int32_t values could overflow.
    const std::span<const uint8_t> bytes(pixels,
                                         static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const SizeOf<int32_t> size{width, height};
    // Taken before the image is replaced. It is true again after on_player_stopped() has cleared
    // the image, so onfirstframe fires once for each run and not when the frame size merely
    // changes.
    const bool first = !is_valid(frame_image_);
    if (!first && size == frame_size_) {
        // At an unchanged size the existing image gets the new pixels; only another size costs a
        // new image.
        container->update_image(frame_image_.get(), bytes);
        return;
    }
    frame_size_ = size;
    frame_image_ = container->create_image_from_pixels(static_cast<uint32_t>(width),
                                                       static_cast<uint32_t>(height), 0, bytes);
    if (first) {
        // The handler may release the last outside reference to the element. The event comes last,
        // when size and image already agree.
        const ObjectPtr<H5ElementVideo> self(this);
        fire_event("onfirstframe");
    }
}

void H5ElementVideo::update_poster(std::string_view url) {
    if (url == poster_url_) return;
    poster_url_ = url;
    H5DocumentContainer* container = get_container();
    // Without a container the address is still remembered, and parse_layout_styles() loads it
    // later.
    if (poster_url_.empty() || !container) {
        poster_image_ = nullptr;
    } else {
        poster_image_ = container->load_image(poster_url_, /*notify=*/false, this);
    }
    mark_need_update();
}

bool H5ElementVideo::parse_layout_styles(bool force) {
    const bool result = H5ElementMedia::parse_layout_styles(force);
    if (H5DocumentContainer* container = get_container(); container && !poster_url_.empty()) {
        // Only a box of a known size waits for the poster's size.
        const bool notify = get_styles().width.has_units() && get_styles().height.has_units();
        poster_image_ = container->load_image(poster_url_, notify, this);
    }
    return result;
}

void H5ElementVideo::fire_onload() {
    H5DocumentContainer* container = get_container();
    // The poster is measured before the base class goes on with the event, so its size is known by
    // then.
    if (container && is_valid(poster_image_) && is_in_document()) {
        const Size size = container->get_image_size(poster_image_.get());
        poster_size_ = {truncate_to<int32_t>(size.width), truncate_to<int32_t>(size.height)};
    }
    H5ElementMedia::fire_onload();
}

// ---- Painting ----

Rect H5ElementVideo::frame_destination(const Rect& box) const {
    const H5PropertyValue* fit = find_style_property(atoms::kObjectFit, false);
    // A style property outranks the attribute, even when it says something else: the attribute
    // "fill" with the style "contain" keeps the proportions. Any style value other than "fill"
    // does the same.
    const bool fill = fit ? fit->value() == "fill" : object_fit_fill_;
    return fill ? box : contain(box, frame_size_);
}

bool H5ElementVideo::paint(PaintContext& context) {
    OV_PROFILE_ZONE("orvane::H5ElementVideo::paint");
    if (!should_paint_self(context)) return false;
    // This return and the one above must stay ahead of push_clip_box(), or a clip would be left
    // without its pop.
    if (defer_if_fixed(context)) return true;

    parse_render_styles(false);
    const PaintElementScope scope(context.container, *this);
    const Rect box = get_local_box();
    const bool clips = is_clipping();
    if (clips) context.container.push_clip_box(context.target, object_id(), clip_box_of(*this));
    paint_background(context);

    if (!video_module()) {
        H5Document* document = get_document();
        const FontRecord& font = document->get_font("", 50, "bold", "normal", "none");
        context.container.draw_text(context.target, object_id(), getGlobalMatrix(), kPlaceholderText,
                                    TextPaint{.font = font.handle, .box = box, .color = kPlaceholderColor});
    } else if (player_active_) {
        // A running player without a picture yet shows only the background; the poster does not
        // fill that gap.
        if (is_valid(frame_image_))
            paint_picture(context, frame_image_.get(), frame_destination(box), to_size(frame_size_));
    } else if (is_valid(poster_image_)) {
        // A poster that was asked for without notification has not been measured yet.
        if (poster_size_ == SizeOf<int32_t>{}) {
            const Size size = context.container.get_image_size(poster_image_.get());
            poster_size_ = {truncate_to<int32_t>(size.width), truncate_to<int32_t>(size.height)};
        }
        // The poster is stretched over the whole box, as object-fit is applied to frames only.
        paint_picture(context, poster_image_.get(), box, to_size(poster_size_));
    }

    if (clips) context.container.pop_clip(context.target);
    return true;
}

void H5ElementVideo::paint_picture(PaintContext& context, ImageHandler* image, const Rect& box,
                                   Size natural_size) {
    ImagePaint paint{.image = image,
                     .destination = box,
                     .image_size = natural_size,
                     .tint = faded(kNoTint, get_styles().opacity * context.opacity)};
    if (const H5CssBorder* border = get_styles().border()) {
        // The radii are resolved against the area that is drawn, which may be smaller than the
        // element: for the 400x225 picture in a 400x300 box they follow 400x225, so the picture's
        // own corners are rounded.
        paint.radii =
            H5CSSStyles::resolve_lengths(border->radii, std::trunc(box.width), std::trunc(box.height));
    }
    context.container.draw_image(context.target, object_id(), getGlobalMatrix(), paint);
}

}  // namespace orvane
