/*
 * Tells the format of a file, decodes it and hands the result to the image. run() does the slow
 * part and leaves a bitmap, a GIF's first frame or a Lottie animation in the task's fields;
 * deliver() then uploads or attaches it and notifies the image. A failed decode only leaves those
 * fields empty, which deliver() reports as false unless the image is valid already.
 */
#include "core/helper/image/ImageLoadTask.h"

#include <chrono>
#include <thread>

#include "common/public/string_util.h"
#include "core/helper/image/GifAnimator.h"
#include "core/helper/image/astc.h"
#include "core/helper/image/ktx/ktx2.h"
#include "core/helper/image/webp.h"
#include "core/helper/tasks/AsynQueue.h"

namespace orvane {
namespace {

// An address that holds this asks for premultiplied pixels.
constexpr std::string_view kPremultiplyMarker = "-orvane-premultiply-alpha=1";
// Giving back a block of pixels costs about a millisecond for each 16 MiB, and a frame's time at the largest
// image; from this size on a worker does it.
constexpr size_t kFreedOnWorker = size_t{16} << 20;

}  // namespace

std::optional<Bitmap> decode_bitmap(ByteView file, TextureFormatSet host_formats) {
#if ORVANE_KTX2
    // A KTX2 file that cannot be decoded ends here, without a try at the other formats.
    if (is_ktx2_data(file)) return ktx2_decode(file, host_formats);
#endif
    if (const std::optional<AstcImage> astc = astc_parse(file)) {
        if (!host_formats.has(astc->format)) return astc_decode_rgba(*astc);
        return Bitmap::copy_of(astc->format, astc->width, astc->height, astc->blocks);
    }
    if (std::optional<Bitmap> still = decode_still_image(file)) return still;
    return webp_decode(file);
}

// `image` has been moved from by the time url_ is set, so the name is read through image_, which
// must stay declared before it.
ImageLoadTask::ImageLoadTask(ObjectPtr<ImageHandler> image, ObjectPtr<DataStream> stream,
                             const DecodeOptions& options, std::function<void(ImageLoadTask&)> on_decoded)
    : image_(std::move(image)),
      url_(image_->get_name()),
      stream_(std::move(stream)),
      options_(options),
      on_decoded_(std::move(on_decoded)) {}

void ImageLoadTask::run() {
    if (options_.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(options_.delay_ms));
    // active() is read after the sleep, so that a change during the delay still counts.
    if (active() && stream_ && stream_->size() > 0) decode();
}

void ImageLoadTask::decode() {
    const ByteView file(stream_->data(), stream_->size());
    if (LottieAnimator::is_lottie_url(url_)) {
        lottie_ = LottieAnimator::parse(stream_->view(), url_);
    } else if (is_gif_data(file)) {
        gif_ = make_object<FrameDecoder>(stream_);
        // This frame views the decoder's own pixels, so the decoder must not be called again
        // before they are uploaded.
        first_frame_ = gif_->next_frame();
    } else {
        bitmap_ = decode_bitmap(file, options_.host_formats);
    }

    const bool premultiplies = options_.host_takes_premultiplied && contains(url_, kPremultiplyMarker);
    // Compressed blocks are left as they are, and pixels that are premultiplied already are not
    // multiplied twice.
    if (premultiplies && bitmap_ && bitmap_->format() == TextureFormat::Rgba8 && !bitmap_->premultiplied) {
        premultiply_alpha(bitmap_->bytes(), options_.linear_light);
        bitmap_->premultiplied = true;
    }
}

bool ImageLoadTask::deliver() {
    // Another window may have finished loading a shared image first.
    bool success = image_->isValid();
    if (lottie_) {
        image_->set_animator(std::move(lottie_));
        success = true;
    } else if (!success && createImage()) {
        image_->confirm_texture();
        success = true;
    }
    image_->notify(success);
    // The host has copied the pixels.
    if (bitmap_ && bitmap_->bytes().size() >= kFreedOnWorker) {
        AsynQueue::addTask([pixels = std::make_shared<std::optional<Bitmap>>(
                                std::exchange(bitmap_, std::nullopt))] { pixels->reset(); });
    }
    return success;
}

bool ImageLoadTask::createImage() {
    if (bitmap_) {
        const uint32_t flags =
            bitmap_->premultiplied ? kUploadStill | kUploadPremultiplied : uint32_t{kUploadStill};
        return image_->upload(bitmap_->width(), bitmap_->height(), flags, bitmap_->format(),
                              bitmap_->bytes().data(), static_cast<uint32_t>(bitmap_->bytes().size()));
    }
    if (!first_frame_) return false;
    const auto [width, height, pixels, delay] = *first_frame_;
    if (!image_->upload(width, height, 0, TextureFormat::Rgba8, pixels.data(),
                        static_cast<uint32_t>(pixels.size()))) {
        return false;
    }
    // Only after the upload: the constructor starts decoding the second frame, which overwrites
    // what `pixels` views.
    image_->set_animator(std::make_unique<GifAnimator>(*image_, gif_, delay));
    return true;
}

}  // namespace orvane
