// The formats that stb_image reads: GIF one frame at a time, and PNG, JPEG and its other still formats.
#pragma once

#include "common/public/km_object.h"
#include "core/helper/image/Bitmap.h"

namespace orvane {

class DataStream;

bool is_gif_data(ByteView file);
// False when the file declares more pixels than an image may have (is_valid_image_size) or than its bytes
// could hold, since a truncated file would otherwise cost the time and memory of the whole image, and for a
// JPEG whose Huffman tables overflow the decoder's.
bool could_hold_declared_pixels(ByteView file);
// Always RGBA8.
std::optional<Bitmap> decode_still_image(ByteView file);

// Used by one thread at a time.
class FrameDecoder : public ReferrenceObject<1> {
public:
    struct Frame {
        uint32_t width;
        uint32_t height;
        ByteView pixels;  // RGBA8, good until the next call.
        float delay_seconds;
    };

    explicit FrameDecoder(ObjectPtr<DataStream> gif);
    ~FrameDecoder() override;

    // Nothing after the last frame, or at a damaged one; the call after that gives the first frame again.
    std::optional<Frame> next_frame();

private:
    struct Reader;

    ObjectPtr<DataStream> gif_;
    std::unique_ptr<Reader> reader_;
};

}  // namespace orvane
