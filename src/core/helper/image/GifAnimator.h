// Plays a GIF in an image's texture. Each frame is decoded ahead on a worker, so a tick only uploads.
#pragma once

#include "core/helper/image/FrameDecoder.h"
#include "core/helper/image/ImageHandler.h"
#include "core/helper/time/ITickable.h"

namespace orvane {

class GifAnimator final : public ImageAnimator, public ITickable {
public:
    // `image` owns the animator. It shows the decoder's first frame, which lasts `delay_seconds`.
    GifAnimator(ImageHandler& image, ObjectPtr<FrameDecoder> decoder, float delay_seconds);

    // Advances by at most one frame and drops the time left over, so a slow host stretches the animation.
    void tick(float delta_seconds) override;
    const char* getName() const override { return "GifAnimator"; }

private:
    using NextFrame = std::optional<FrameDecoder::Frame>;

    void decode_ahead(bool may_restart);

    ImageHandler& image_;
    ObjectPtr<FrameDecoder> decoder_;
    // Empty while a worker has the decoder. The task shares it, since the animator may go first.
    std::shared_ptr<NextFrame> next_ = std::make_shared<NextFrame>();
    float delay_;
    float elapsed_ = 0;
};

}  // namespace orvane
