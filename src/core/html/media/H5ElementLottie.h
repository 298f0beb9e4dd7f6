// The lottie element: an image that renders the frames of a Lottie animation into a texture of its own.
// Elements with the same source share one animation, and so its property overrides.
#pragma once

#include "core/helper/image/LottieRenderer.h"
#include "core/html/media/H5ElementImage.h"

namespace rlottie {
class Animation;
}

namespace orvane {

class H5ElementLottie final : public H5ElementImage {
public:
    static constexpr uint32_t kKindBit = ElementKind::Lottie;
    OV_SCRIPT_CLASS(H5ElementLottie);

    explicit H5ElementLottie(H5Document* document) : H5ElementImage(document) { add_kind(kKindBit); }

    bool is_loaded() const { return animation() != nullptr; }

    void set_attribute(Atom name, AttributeValue value) override;
    void parse_attributes() override;
    void init() override;
    void fire_onload() override;
    void update(float dt) override;
    void apply_layout(float dt) override;
    static_assert(kKindBit & kOwnPlacement);  // see kOwnPlacement
    void setup_yoga_style() override;
    // The size chosen at load. The natural size follows the box, which must not feed back into it.
    Size on_measure(float, MeasureMode, float, MeasureMode) override { return measured_size_; }

private:
    // Null while not loaded. Never kept: the next request for the same address replaces it.
    rlottie::Animation* animation() const;

    void play();
    void pause() { playing_ = false; }
    void stop();
    void set_direction(int32_t direction) { forward_ = direction > 0; }
    double get_duration(bool in_frames) const;
    int set_property(script::CallStack& frame);
    // `position` is a frame or milliseconds. False when not loaded.
    bool seek(int32_t position, bool is_frame);
    void advance_clock();
    // Chooses the frame for the present time and fires the events. Only while loaded.
    void update_frame();

    void resize_raster(Size size);
    // Asks for the current frame, and takes it if it comes in time: true when the raster changed.
    bool render_frame();
    // Takes a frame that has finished since: true when the raster changed.
    bool take_frame();
    // The renderer's frames for this element, for the animation of the present source.
    LottieRenderer::Client* frames();
    std::span<const uint8_t> raster_bytes() const;
    ImageHandler* get_image() const override { return texture_.get(); }
    void paint_image(PaintContext& context, const Rect& box, const Matrix2D& matrix) override;

    bool loop_ = false;
    bool playing_ = false;
    bool forward_ = true;
    float speed_ = 1;
    double time_ = 0;  // Seconds of the animation.
    uint32_t advanced_in_tick_ = UINT32_MAX;

    uint32_t current_frame_ = 0;
    bool frame_dirty_ = false;  // The texture does not show the current frame yet.
    Size measured_size_;
    SizeOf<uint32_t> raster_size_;
    std::vector<uint32_t> raster_;
    ObjectPtr<ImageHandler> texture_;
    std::unique_ptr<LottieRenderer::Client> frames_;
    bool told_stall_ = false;
};

}  // namespace orvane
