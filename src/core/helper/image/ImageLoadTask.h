// Turns the bytes of an image file into an image's texture or animation: decoding on a worker, the upload on
// the host's thread.
#pragma once

#include <functional>
#include <string>

#include "core/helper/data/DataStream.h"
#include "core/helper/image/FrameDecoder.h"
#include "core/helper/image/LottieAnimator.h"
#include "core/helper/tasks/Task.h"

namespace orvane {

struct DecodeOptions {
    TextureFormatSet host_formats;
    bool host_takes_premultiplied = false;
    bool linear_light = false;
    int delay_ms = 0;  // Makes loading slow, for debugging.
};

// Any still format, in a form that the host takes; nothing when there is none. Any thread.
std::optional<Bitmap> decode_bitmap(ByteView file, TextureFormatSet host_formats);

class ImageLoadTask final : public AsynTask {
public:
    // `on_decoded` is the task's completion. It calls deliver(), unless nobody wants the image any more.
    ImageLoadTask(ObjectPtr<ImageHandler> image, ObjectPtr<DataStream> stream, const DecodeOptions& options,
                  std::function<void(ImageLoadTask&)> on_decoded = {});

    void run() override;
    void complete() override { on_decoded_(*this); }
    const char* getName() const override { return "ImageLoadTask"; }

    // Gives the image what was decoded, and notifies it. False when the load has failed.
    bool deliver();

private:
    void decode();
    bool createImage();

    const ObjectPtr<ImageHandler> image_;  // Not for the worker.
    const std::string url_;
    const ObjectPtr<DataStream> stream_;
    const DecodeOptions options_;
    const std::function<void(ImageLoadTask&)> on_decoded_;

    // Decoding leaves a still image, or a GIF with its first frame, or a Lottie animation.
    std::optional<Bitmap> bitmap_;
    ObjectPtr<FrameDecoder> gif_;
    std::optional<FrameDecoder::Frame> first_frame_;
    std::unique_ptr<LottieAnimator> lottie_;
};

}  // namespace orvane
