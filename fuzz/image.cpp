// Image files of every format, for a host that takes only RGBA and for one that takes every format.
#include <cstring>
#include <vector>

#include "core/helper/image/FrameDecoder.h"
#include "core/helper/image/ImageLoadTask.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orvane;
    const ByteView file(data, size);
    decode_bitmap(file, TextureFormatSet{1u << static_cast<uint32_t>(TextureFormat::Rgba8)});
    decode_bitmap(file, TextureFormatSet{(1u << static_cast<uint32_t>(TextureFormat::None)) - 1});
    if (is_gif_data(file)) {
        FrameDecoder decoder(make_object<DataStream>(data, static_cast<uint32_t>(size)));
        for (int frame = 0; frame < 64 && decoder.next_frame(); ++frame) {
        }
    }
    return 0;
}
