#include "core/helper/image/FrameDecoder.h"

#include <algorithm>
#include <climits>

#include "core/helper/data/DataStream.h"

// The frame-by-frame GIF reader is internal to stb_image, so its implementation is compiled here.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ASSERT(condition) ((void)0)
#define STBI_MAX_DIMENSIONS static_cast<int>(orvane::kMaxImageSide)
#include <stb/stb_image.h>

namespace orvane {

bool is_gif_data(ByteView file) {
    return file.size() >= 4 && std::ranges::equal(file.first(4), std::string_view("GIF8"));
}

std::optional<Bitmap> decode_still_image(ByteView file) {
    if (file.size() > INT_MAX) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4),
        stbi_image_free);
    if (!pixels) return std::nullopt;
    return Bitmap::copy_of(TextureFormat::Rgba8, width, height, {pixels.get(), size_t{4} * width * height});
}

// stb_image takes missing bytes for zeros. Feeding it through callbacks shows when it has asked for some.
struct FrameDecoder::Reader {
    explicit Reader(ByteView file) : unread(file) {
        stbi_io_callbacks callbacks{read, skip, at_end};
        stbi__start_callbacks(&context, &callbacks, this);
    }
    ~Reader() {
        for (stbi_uc* buffer : {state.out, state.background, state.history}) stbi_image_free(buffer);
    }

    ByteView take(int count) {
        const ByteView taken = unread.first(std::min<size_t>(count, unread.size()));
        unread = unread.subspan(taken.size());
        return taken;
    }

    static int read(void* user, char* out, int count) {
        auto& reader = *static_cast<Reader*>(user);
        const ByteView taken = reader.take(count);
        reader.truncated |= taken.empty();
        std::ranges::copy(taken, out);
        return static_cast<int>(taken.size());
    }
    static void skip(void* user, int count) { static_cast<Reader*>(user)->take(count); }
    static int at_end(void* user) { return static_cast<Reader*>(user)->unread.empty(); }

    ByteView unread;
    bool truncated = false;
    stbi__context context{};
    stbi__gif state{};
};

FrameDecoder::FrameDecoder(ObjectPtr<DataStream> gif) : gif_(std::move(gif)) {}

FrameDecoder::~FrameDecoder() = default;

std::optional<FrameDecoder::Frame> FrameDecoder::next_frame() {
    if (!reader_) reader_ = std::make_unique<Reader>(ByteView(gif_->data(), gif_->size()));
    stbi__gif& state = reader_->state;
    const stbi_uc* pixels = stbi__gif_load_next(&reader_->context, &state, nullptr, 4, nullptr);
    // The end of the animation is reported by another pointer than that of the frame.
    if (!pixels || pixels != state.out || reader_->truncated || !is_valid_image_size(state.w, state.h)) {
        reader_.reset();
        return std::nullopt;
    }
    const auto width = static_cast<uint32_t>(state.w), height = static_cast<uint32_t>(state.h);
    return Frame{width, height, {pixels, size_t{4} * width * height}, static_cast<float>(state.delay) / 1000};
}

}  // namespace orvane
