/*
 * Turns a Lottie animation into a texture that is drawn like any image. The clock, a seek or the
 * load sets the time; from it the current frame number is chosen and the events are fired.
 * Painting then asks a shared renderer for that frame and copies its pixels into the element's
 * texture. Rendering may finish later than the paint that asked for it, so a dirty flag marks a
 * frame still to be requested, and later paints pick up one that came late. The animation is
 * looked up anew at each use, because a new request for the source can replace it.
 */
#include "core/html/media/H5ElementLottie.h"

#include <rlottie.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "common/public/Profiler.h"
#include "common/public/log.h"
#include "core/helper/image/Bitmap.h"
#include "core/helper/image/LottieAnimator.h"
#include "core/helper/time/TimeMgr.h"
#include "core/html/document/H5Document.h"
#include "core/html/events/animation_events.h"
#include "core/html/layout/H5CssLayout.h"
#include "core/html/layout/PaintContext.h"
#include "core/html/media/lottie_properties.h"
#include "core/script/ClassBuilder.h"

namespace orvane {
namespace {

constexpr std::string_view kLottieHandlerKeys[] = {"oncomplete", "onenterframe"};
constexpr float kDefaultRasterWidth = 100;
// In frames. Keeps a time that stands for a whole frame from rounding down to the one before.
constexpr double kFrameTolerance = 1e-6;

// 0 for a length that no texture can have.
float raster_side(float length) {
    // 99.7 gives 99, while 0.5 gives 0. NaN fails both comparisons and gives 0 too, so a ratio
    // taken from an empty animation ends here.
    return length >= 1 && length <= kMaxImageSide ? std::trunc(length) : 0;
}

// CSS lengths win, and an open side follows the animation's proportions. For an animation of 200
// by 100, no lengths give 100 by 50, a width of 300 gives 300 by 150, and a height of 80 gives 160
// by 80.
Size initial_raster_size(const H5CSSStyles& styles, const rlottie::Animation& animation) {
    size_t own_width = 0, own_height = 0;
    animation.size(own_width, own_height);
    const float ratio = static_cast<float>(own_width) / static_cast<float>(own_height);
    const float width = styles.width.has_units() ? raster_side(styles.width.value) : kDefaultRasterWidth;
    if (!styles.height.has_units()) return {width, raster_side(width / ratio)};
    const float height = raster_side(styles.height.value);
    return {styles.width.has_units() ? width : raster_side(height * ratio), height};
}

// Frames count from 0, so 60 frames end at 59. Raising the total to at least 1 keeps an empty
// animation from wrapping below zero.
uint32_t last_frame_of(const rlottie::Animation& animation) {
    return static_cast<uint32_t>(std::clamp<size_t>(animation.totalFrame(), 1, INT32_MAX) - 1);
}

// From rlottie's premultiplied ARGB words to the bytes red, green, blue and alpha.
void unpremultiply_to_rgba(std::span<uint32_t> pixels) {
    for (uint32_t& pixel : pixels) {
        const uint32_t alpha = pixel >> 24;
        const auto channel = [&](int shift) {
            const uint32_t color = pixel >> shift & 0xFF;
            // Colour 64 at alpha 128 becomes 64 * 255 / 128 = 127. Alpha 0 is left out to avoid
            // dividing by zero, and the cap holds a colour that is larger than its alpha.
            return alpha == 0 || alpha == 255 ? color : std::min(color * 255 / alpha, 255u);
        };
        // Red moves to the lowest byte and blue to the third, which in little-endian memory reads
        // as red, green, blue, alpha.
        pixel = alpha << 24 | channel(0) << 16 | channel(8) << 8 | channel(16);
    }
}

}  // namespace

OV_BIND_CLASS(H5ElementLottie, H5ElementImage, "H5ElementLottie") {
    using Self = H5ElementLottie;
    members.event_handlers({"oncomplete", "onenterframe"})
        .field<&Self::playing_>("autoPlay")
        .field<&Self::loop_>("loop")
        .method<&Self::play>("play")
        .method<&Self::stop>("stop")
        .method<&Self::pause>("pause")
        .method<&Self::set_direction>("setDirection")
        .method<&Self::get_duration>("getDuration")
        .method<[](Self& self, float speed) { self.speed_ = speed; }>("setSpeed")
        .method<&Self::set_property>("setProperty", 1)
        .method<[](Self& self, int32_t position, bool is_frame) {
            // A seek that is refused because nothing is loaded leaves the playing state as it was.
            if (self.seek(position, is_frame)) self.play();
        }>("gotoAndPlay")
        .method<[](Self& self, int32_t position, bool is_frame) {
            if (self.seek(position, is_frame)) self.pause();
        }>("gotoAndStop")
        // rlottie makes that choice itself.
        .method<[](Self&, bool) {}>("enableSimd");
}

namespace {

LottieAnimator* animator_of(const ImageHandler* resource) {
    return resource ? dynamic_cast<LottieAnimator*>(resource->get_animator()) : nullptr;
}

}  // namespace

rlottie::Animation* H5ElementLottie::animation() const {
    const LottieAnimator* animator = animator_of(get_image_resource());
    return animator ? &animator->animation() : nullptr;
}

// A client belongs to one renderer. When the source has brought another animator, the old client
// is replaced, and with no animator it is dropped, so frames of a former source are not taken.
LottieRenderer::Client* H5ElementLottie::frames() {
    LottieAnimator* animator = animator_of(get_image_resource());
    if (!animator) {
        frames_.reset();
    } else if (!frames_ || !frames_->is_of(animator->renderer())) {
        frames_ = animator->renderer().make_client();
    }
    return frames_.get();
}

// ---- Loading ----

void H5ElementLottie::set_attribute(Atom name, AttributeValue value) {
    H5ElementImage::set_attribute(name, value);
    if (name == atoms::kAutoplay) playing_ = get_attribute_bool(name);
    if (name == atoms::kLoop) loop_ = get_attribute_bool(name);
}

void H5ElementLottie::parse_attributes() {
    loop_ = get_attribute_bool(atoms::kLoop);
    playing_ = get_attribute_bool(atoms::kAutoplay);
    speed_ = parse_float(get_attribute(atoms::kSpeed, "1"));
    // Zero and negative directions both play backwards; a missing attribute plays forwards.
    forward_ = get_attribute_int(atoms::kDirection, 1) > 0;
    H5ElementImage::parse_attributes();
}

void H5ElementLottie::init() {
    // Script run during the initialisation could release the last other reference, and the
    // handlers are compiled after it.
    const ObjectPtr<H5ElementLottie> self(this);
    H5ElementImage::init();
    compile_handler_attributes(kLottieHandlerKeys);
}

void H5ElementLottie::fire_onload() {
    if (!is_loaded()) return;
    const ObjectPtr<H5ElementLottie> self(this);
    get_layout()->mark_dirty();
    // The measured size stays at this value, while the natural size later follows the layout box.
    natural_size_ = measured_size_ = initial_raster_size(get_styles(), *animation());
    setup_yoga_style();
    if (has_natural_size()) {
        // The frame is chosen before the raster is made, so that the first request already names
        // the right one. The events fired here may run script, which is why resize_raster checks
        // again that the animation is loaded.
        update_frame();
        resize_raster(natural_size_);
    }
    // The texture may have been created before its frame was ready, so the next paint asks again.
    frame_dirty_ = true;
    H5ElementTag::fire_onload();
}

// ---- Playback ----

void H5ElementLottie::play() {
    playing_ = true;
    mark_need_update();
}

void H5ElementLottie::stop() {
    playing_ = false;
    // Only the time goes back to the start. The current frame stays until update_frame runs again.
    time_ = 0;
}

double H5ElementLottie::get_duration(bool in_frames) const {
    if (!is_loaded()) return 0;
    return in_frames ? static_cast<double>(animation()->totalFrame())
                     : static_cast<float>(animation()->duration());
}

int H5ElementLottie::set_property(script::CallStack& frame) {
    if (!is_loaded() || frame.count() != 3) return 0;
    const auto key_path = frame.get<std::string>(0), key = frame.get<std::string>(1);
    // The conversions may run script, so the animation is looked up after them.
    const LottieValue value{frame.get<std::string>(2), frame.get<float>(2)};
    // Rendering may be under way: the renderer changes the animation between two frames.
    if (LottieAnimator* animator = animator_of(get_image_resource())) {
        animator->renderer().edit([key_path, key = std::string(key), value](rlottie::Animation& animation) {
            set_lottie_property(animation, key_path, key, value);
        });
    }
    return 0;
}

bool H5ElementLottie::seek(int32_t position, bool is_frame) {
    if (!is_loaded()) return false;
    const double last = last_frame_of(*animation());
    if (is_frame) {
        // With 61 frames over 2 seconds, frame 30 is 2 * 30 / 60 = 1 second. A position outside
        // the animation is moved to its nearest end, and an animation of one frame stays at 0 to
        // avoid dividing by zero.
        time_ = last > 0 ? animation()->duration() * (std::clamp<double>(position, 0, last) / last) : 0;
    } else {
        time_ = position / 1000.0;
    }
    update_frame();
    return true;
}

void H5ElementLottie::update(float dt) {
    H5ElementImage::update(dt);
    // A frame that came too late for its paint is taken at a later one.
    if (frames_ && frames_->awaiting()) mark_need_update();
    H5Document* document = get_document();
    // The weak pointer below lets the element be destroyed before the task runs.
    if (!playing_ || !is_loaded() || !document) return;
    // The clock fires events, and no script may run while the tree is being updated.
    document->add_end_frame_task(this, "clock", [weak = WeakPtr<H5ElementLottie>(this)] {
        if (const ObjectPtr<H5ElementLottie> self = weak.lock()) self->advance_clock();
    });
}

void H5ElementLottie::advance_clock() {
    if (!playing_ || !is_loaded()) return;
    // This comes before the check for a repeated tick, so that a playing element keeps being
    // updated in either case.
    mark_need_update();
    // The time advances at most once per tick, however often the clock is run in it.
    if (std::exchange(advanced_in_tick_, TimeMgr::getFrameCount()) == TimeMgr::getFrameCount()) return;
    time_ += TimeMgr::getDeltaTime() * speed_;
    update_frame();
}

void H5ElementLottie::update_frame() {
    const double duration = animation()->duration();
    // Counts the runs that have passed: 2.5 seconds of a 2 second animation is 1.25. An animation
    // without duration is finished as soon as the time is above 0.
    const double runs = duration > 0 ? time_ / duration : time_ > 0 ? 1 : 0;
    // Settled before any event goes out, so a handler of onenterframe that pauses the element does
    // not hold back oncomplete.
    const bool completes = playing_ && !loop_ && runs >= 1;
    // The very end of a run is still its last frame.
    const double progress = loop_ && runs != 1 ? runs - std::floor(runs) : std::clamp(runs, 0.0, 1.0);
    // At 1.25 runs of 60 frames, a loop has progress 0.25: 59 * 0.25 = 14.75 gives frame 14, and
    // backwards 59 * 0.75 = 44.25 gives frame 44. Without the loop, progress stays at 1, which is
    // frame 59, or 0 backwards.
    const auto frame = truncate_to<uint32_t>(
        last_frame_of(*animation()) * (forward_ ? progress : 1 - progress) + kFrameTolerance);
    // The flag is only ever raised here; a paint lowers it. An unchanged frame must not clear a
    // request that is still to be made.
    frame_dirty_ |= std::exchange(current_frame_, frame) != frame;

    // Fires at every call, also when the frame number is the same as before.
    if (has_listener("onenterframe")) {
        OV_PROFILE_ZONE("orvane::H5ElementLottie::fire_onenterframe");
        fire_event("onenterframe", *make_event<LottieEvent>(this, "enterframe", static_cast<int32_t>(frame)));
    }
    if (completes) {
        OV_PROFILE_ZONE("orvane::H5ElementLottie::fire_oncomplete");
        fire_event("oncomplete");
        // After the event: pages know that a play() from its handler is undone.
        stop();
    }
}

// ---- The raster ----

void H5ElementLottie::apply_layout(float dt) {
    H5ElementImage::apply_layout(dt);
    const Size box = get_layout_box().size();
    const bool fits = std::abs(box.width - natural_size_.width) < FLT_EPSILON &&
                      std::abs(box.height - natural_size_.height) < FLT_EPSILON;
    if (fits || !is_loaded()) return;
    natural_size_ = box;
    frame_dirty_ = true;
    resize_raster(box);
}

// As an img keeps its picture's proportions, a side that CSS leaves open follows the animation's, also when
// the animation loaded before the first style pass.
void H5ElementLottie::setup_yoga_style() {
    if (const rlottie::Animation* loaded = animation();
        loaded && !(get_styles().width.has_units() && get_styles().height.has_units())) {
        size_t width = 0, height = 0;
        loaded->size(width, height);
        // An animation that reports an empty side has no usable ratio, so the style keeps the one
        // it had.
        if (width > 0 && height > 0)
            mutable_styles().aspect_ratio = static_cast<float>(width) / static_cast<float>(height);
    }
    H5ElementImage::setup_yoga_style();
}

void H5ElementLottie::resize_raster(Size size) {
    const SizeOf<uint32_t> pixels{static_cast<uint32_t>(raster_side(size.width)),
                                  static_cast<uint32_t>(raster_side(size.height))};
    H5DocumentContainer* container = get_container();
    // Sizes are compared in whole pixels: a box that grows from 100.2 to 100.6 keeps its texture.
    if (pixels == raster_size_ || !container || !is_loaded()) return;
    // A box that no texture can fill shows nothing, rather than the last raster stretched over it.
    if (pixels.width == 0 || pixels.height == 0) {
        raster_size_ = {};
        raster_ = {};
        texture_ = nullptr;
        return;
    }
    raster_size_ = pixels;
    // The zeroed buffer is transparent and has the full size, so the texture can be created even
    // if the frame does not come in time. Widening to size_t first keeps the product from
    // overflowing 32 bits.
    raster_ = std::vector<uint32_t>(size_t{pixels.width} * pixels.height);
    render_frame();
    texture_ = container->create_image_from_pixels(pixels.width, pixels.height, 0, raster_bytes());
}

bool H5ElementLottie::render_frame() {
    LottieRenderer::Client* client = frames();
    if (!client || raster_size_.width == 0 || raster_size_.height == 0) return false;
    client->request(current_frame_, raster_size_.width, raster_size_.height);
    return take_frame();
}

bool H5ElementLottie::take_frame() {
    // The warning is given once per element, not at each paint of a long stall.
    if (!told_stall_ && frames_ && frames_->stalled()) {
        told_stall_ = true;
        log::warning(
            "The Lottie animation %s has been rendering a frame for over %d ms; its elements show "
            "the last frame that finished until it does",
            get_src().c_str(), static_cast<int>(LottieRenderer::kPaintWait.count()));
    }
    std::optional<LottieRenderer::Frame> frame = frames_ ? frames_->take() : std::nullopt;
    // One of an older size is dropped: the one of this size has been asked for.
    if (!frame || frame->width != raster_size_.width || frame->height != raster_size_.height) return false;
    // The frame's buffer becomes the raster, and the colours are converted in place. Until this
    // point a failed take has left the old raster untouched.
    raster_ = std::move(frame->pixels);
    unpremultiply_to_rgba(raster_);
    return true;
}

std::span<const uint8_t> H5ElementLottie::raster_bytes() const {
    // A view into the raster, valid only until the raster is replaced.
    return {reinterpret_cast<const uint8_t*>(raster_.data()), raster_.size() * sizeof(uint32_t)};
}

void H5ElementLottie::paint_image(PaintContext& context, const Rect& box, const Matrix2D& matrix) {
    H5ElementImage::paint_image(context, box, matrix);
    // The record only names the texture, so the new pixels show in this same frame.
    if (!texture_ || !has_natural_size() || !is_loaded()) return;
    // A dirty frame is requested once and the flag is cleared even if it does not arrive. Later
    // paints then only try to take it, and update() keeps asking for them while the client is
    // waiting.
    if (std::exchange(frame_dirty_, false) ? render_frame() : take_frame()) {
        context.container.update_image(texture_.get(), raster_bytes());
    }
}

}  // namespace orvane
