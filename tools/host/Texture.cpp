#include "Texture.h"

#include "orvane/host_callbacks.h"

namespace host {

Texture::Texture(uint32_t width, uint32_t height, uint32_t format, uint32_t flags)
    : surface_(
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width), static_cast<int>(height))),
      format_(format),
      premultiplied_((flags & OV_TEXTURE_PREMULTIPLIED) != 0) {}

void Texture::set_pixels(std::span<const uint8_t> pixels) {
    constexpr uint32_t kGrey = 0xFF808080;
    const size_t pixel_size = format_ == OV_TEXTURE_RGBA8 ? 4 : format_ == OV_TEXTURE_RGB8 ? 3 : 0;
    const size_t count = static_cast<size_t>(width()) * height();
    if (pixels.size() < count * pixel_size) return;

    const auto to_argb = [&](const uint8_t* rgba) {
        const uint32_t alpha = pixel_size == 4 ? rgba[3] : 255;
        const auto channel = [&](int i) { return premultiplied_ ? rgba[i] : (rgba[i] * alpha + 127) / 255; };
        return alpha << 24 | channel(0) << 16 | channel(1) << 8 | channel(2);
    };
    cairo_surface_flush(surface());
    // Rows of 32-bit pixels need no padding.
    auto* out = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface()));
    for (size_t i = 0; i < count; ++i) out[i] = pixel_size ? to_argb(&pixels[i * pixel_size]) : kGrey;
    cairo_surface_mark_dirty(surface());
}

}  // namespace host
