/*
 * A worker decodes one frame ahead into a shared slot, and tick() uploads it once the present
 * frame's delay is over and orders the next.
 */
#include "core/helper/image/GifAnimator.h"

#include "core/helper/tasks/AsynQueue.h"

namespace orvane {

GifAnimator::GifAnimator(ImageHandler& image, ObjectPtr<FrameDecoder> decoder, float delay_seconds)
    : image_(image), decoder_(std::move(decoder)), delay_(delay_seconds) {
    // A GIF without a second frame then comes to rest.
    decode_ahead(/*may_restart=*/false);
}

void GifAnimator::tick(float delta_seconds) {
    elapsed_ += delta_seconds;
    if (elapsed_ < delay_ || !*next_) return;

    const ObjectPtr<ImageHandler> keep_alive(&image_);
    const FrameDecoder::Frame frame = *std::exchange(*next_, std::nullopt);
    // Has to come before decode_ahead(), as the decoder's next call ends the life of these pixels.
    image_.update(frame.pixels.data(), static_cast<uint32_t>(frame.pixels.size()));
    delay_ = frame.delay_seconds;
    elapsed_ = 0;
    decode_ahead(/*may_restart=*/true);
}

void GifAnimator::decode_ahead(bool may_restart) {
    const auto decode = [decoder = decoder_, may_restart] {
        const NextFrame frame = decoder->next_frame();
        // After the last frame the first call gives nothing, and this second one gives the first
        // frame again.
        return !frame && may_restart ? decoder->next_frame() : frame;
    };
    AsynQueue::addTask<NextFrame>(
        decode, [next = next_](NextFrame frame) { *next = frame; }, getName());
}

}  // namespace orvane
